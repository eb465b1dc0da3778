#pragma once
// One page of a record table: the tables of the farm records page by 20
// ("page" from 1, "page_size") and may be limited to a date range
// ("start_date", "end_date"). The answer is {"items": [...], "total": n}.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "engine/async/task.h"
#include "platform/intl/date_time.h"

namespace hub::farm_records {

inline constexpr int kRecordPageSize = 20;

struct RecordPage {
  std::vector<nlohmann::json> items;  // the objects of "items", in the answer's order
  std::int64_t total = 0;

  // Throws std::runtime_error when the answer is not an object; a missing
  // or null "items" is no records, a missing "total" is 0.
  static RecordPage fromJson(const nlohmann::json& answer);
};

// A page of typed rows: each object of "items" read by `Row::fromJson`.
template <class Row>
struct RecordRows {
  std::vector<Row> rows;
  std::int64_t total = 0;

  static RecordRows of(const RecordPage& page) {
    RecordRows typed{.total = page.total};
    typed.rows.reserve(page.items.size());
    for (const auto& item : page.items) typed.rows.push_back(Row::fromJson(item));
    return typed;
  }
};

// Pages of 20 for `total` records (at least 1).
std::int64_t recordPageCount(std::int64_t total);

struct RecordPageQuery {
  int page = 1;
  std::optional<platform::DateTime> start;
  std::optional<platform::DateTime> end;

  // The local midnights of the range's first and last day; back to page 1.
  void setRange(int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay);

  // page, page_size, then start_date / end_date (zoneless ISO-8601) when
  // set, then `extra` (a status filter, for example).
  QueryParameters params(std::vector<std::pair<std::string, std::string>> extra = {}) const;
};

// GET `path` with `query`; raises the request's error or a shape error.
engine::Task<RecordPage> fetchRecordPage(std::shared_ptr<ApiClient> api, std::string path, QueryParameters query);
// The same, read as rows.
template <class Row>
engine::Task<RecordRows<Row>> fetchRecordRows(std::shared_ptr<ApiClient> api, std::string path, QueryParameters query) {
  auto fetching = fetchRecordPage(std::move(api), std::move(path), std::move(query));
  co_return RecordRows<Row>::of(co_await fetching);
}

}  // namespace hub::farm_records
