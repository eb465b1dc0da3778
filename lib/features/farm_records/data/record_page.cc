/*
 * Builds the query for one page of a record table, fetches it and checks the shape of the answer.
 * RecordPageQuery supplies the parameters, fetchRecordPage sends them, and RecordPage::fromJson
 * reads the result.
 */
#include "features/farm_records/data/record_page.h"

#include <stdexcept>

#include "platform/json/json_values.h"

namespace hub::farm_records {

using nlohmann::json;

RecordPage RecordPage::fromJson(const json& answer) {
  if (!answer.is_object()) throw std::runtime_error("The answer is not a page of records");
  RecordPage page;
  for (const json& item : platform::arrayAt(answer, "items"))
    if (item.is_object()) page.items.push_back(item);
  page.total = platform::intAt(answer, "total").value_or(0);
  return page;
}

std::int64_t recordPageCount(std::int64_t total) {
  // Rounds up: 40 records give 59 / 20 = 2 pages, 41 give 60 / 20 = 3, and 0 still gives 1.
  return total <= kRecordPageSize ? 1 : (total + kRecordPageSize - 1) / kRecordPageSize;
}

void RecordPageQuery::setRange(int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay) {
  start = platform::DateTime::local(startYear, startMonth, startDay);
  end = platform::DateTime::local(endYear, endMonth, endDay);
  // The old page number may lie past the end of the new range.
  page = 1;
}

QueryParameters RecordPageQuery::params(std::vector<std::pair<std::string, std::string>> extra) const {
  QueryParameters query = {{"page", std::to_string(page)}, {"page_size", std::to_string(kRecordPageSize)}};
  if (start) query.push_back({"start_date", start->toLocal().toIso8601()});
  if (end) query.push_back({"end_date", end->toLocal().toIso8601()});
  for (auto& item : extra) query.push_back(std::move(item));
  return query;
}

engine::Task<RecordPage> fetchRecordPage(std::shared_ptr<ApiClient> api, std::string path, QueryParameters query) {
  auto request = api->get(std::move(path), std::move(query));
  ApiResponse answer = co_await request;
  co_return RecordPage::fromJson(answer.data);
}

}  // namespace hub::farm_records
