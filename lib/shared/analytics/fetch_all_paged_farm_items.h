#pragma once
// Walking every page of a paged farm list, and the tolerant readers that
// farm-record screens use on the records.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "engine/async/task.h"
#include "platform/intl/date_time.h"

namespace hub::analytics {

inline constexpr int kFarmItemsPageSize = 100;
// 100,000 records, far past any farm's list, so a server whose "total" never
// comes true cannot keep us asking.
inline constexpr int kFarmItemsMaxPages = 1000;

// GETs `path` page after page ("page" from 1, "page_size" 100, plus the
// caller's parameters) and returns every object of every page's "items", in
// order. Stops once "total" records are in, or at the first empty page, or
// at a page that adds no record (only non-objects, or the previous page's
// records again), and after `maxPages` pages at the latest. A failed
// request, an answer that is not a JSON object (an HTML page, a cut or
// unreadable document), an "items" that is not a list or a "total" that is
// not a number fails the whole fetch.
engine::Task<std::vector<nlohmann::json>> fetchAllPagedFarmItems(std::shared_ptr<ApiClient> client, std::string path,
                                                                 QueryParameters queryParameters = {},
                                                                 int maxPages = kFarmItemsMaxPages);

// Absent: 0; integers themselves; other numbers cut toward zero; text parsed
// as an integer, 0 when it is not one ("12.5" and "abc" give 0).
std::int64_t asInt(const nlohmann::json& value);
// Absent: 0; numbers themselves; text parsed as a number, else 0.
double asDouble(const nlohmann::json& value);
// Local midnight of the calendar date the value's text names (a UTC time
// keeps its UTC date); absent gives 1 January 1970. Text that is not an
// ISO-8601 date fails with std::invalid_argument.
platform::DateTime dateOnlyFromDynamic(const nlohmann::json& value);

}  // namespace hub::analytics
