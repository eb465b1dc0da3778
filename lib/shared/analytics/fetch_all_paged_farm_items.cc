#include "shared/analytics/fetch_all_paged_farm_items.h"

#include <glib.h>

#include <cmath>
#include <stdexcept>

#include "platform/json/json_values.h"

namespace hub::analytics {

using nlohmann::json;

namespace {

struct PagedListFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool absent(const json& body, const char* key) { return !body.contains(key) || body[key].is_null(); }

}  // namespace

engine::Task<std::vector<json>> fetchAllPagedFarmItems(std::shared_ptr<ApiClient> client, std::string path,
                                                       QueryParameters queryParameters, int maxPages) {
  // The caller's parameters were copied in; the paging keys are ours.
  QueryParameters base;
  for (auto& [k, v] : queryParameters)
    if (k != "page" && k != "page_size") base.emplace_back(k, v);
  std::vector<json> result;
  std::vector<json> previousPage;
  for (int page = 1; page <= maxPages; ++page) {
    QueryParameters query = base;
    query.emplace_back("page", std::to_string(page));
    query.emplace_back("page_size", std::to_string(kFarmItemsPageSize));
    ApiResponse response = co_await client->get(path, query);
    const json& body = response.data;
    // An HTML page, a cut or unreadable document: no list at all, which
    // must not pass for a list without records.
    if (!body.is_object())
      throw PagedListFormatError("page " + std::to_string(page) + " of " + path + " is not a list");
    std::int64_t total = 0;
    if (!absent(body, "total")) {
      const json& t = body["total"];
      if (!t.is_number()) throw PagedListFormatError("\"total\" of " + path + " is not a number");
      double d = t.get<double>();
      total = t.is_number_float() ? static_cast<std::int64_t>(std::trunc(d)) : t.get<std::int64_t>();
    }
    size_t onPage = 0;
    std::vector<json> objects;
    if (!absent(body, "items")) {
      const json& items = body["items"];
      if (!items.is_array()) throw PagedListFormatError("\"items\" of " + path + " is not a list");
      onPage = items.size();
      for (const auto& item : items)
        if (item.is_object()) objects.push_back(item);
    }
    // A page that adds nothing (no objects, or the previous page again from a
    // server that ignores "page") would never bring the count to "total".
    const bool nothingNew = objects.empty() || objects == previousPage;
    if (!nothingNew) result.insert(result.end(), objects.begin(), objects.end());
    if (static_cast<std::int64_t>(result.size()) >= total) break;
    if (onPage == 0 || nothingNew) break;
    if (page == maxPages) {
      g_warning("%s: stopped after %d pages of %zu records", path.c_str(), maxPages, result.size());
    }
    previousPage = std::move(objects);
  }
  co_return result;
}

std::int64_t asInt(const json& value) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Cut toward zero; a value beyond the integer range reads as 0.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(std::trunc(d));
  }
  return platform::asInt(value).value_or(0);
}

double asDouble(const json& value) { return platform::asDouble(value).value_or(0.0); }

platform::DateTime dateOnlyFromDynamic(const json& value) {
  if (value.is_null()) return platform::DateTime::local(1970, 1, 1);
  std::string text = value.is_string() ? value.get<std::string>() : platform::textAsReceived(value);
  auto parsed = platform::DateTime::parseIso(text);
  if (!parsed) throw std::invalid_argument("not a date: " + text);
  return platform::DateTime::local(parsed->year(), parsed->month(), parsed->day());
}

}  // namespace hub::analytics
