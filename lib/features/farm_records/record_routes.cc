/*
 * Maps the egg production and recording group paths of a farm to their pages. Each row's builder
 * takes the ids out of the path, and the day edit row also reads a date and a list of record ids
 * from the query, where missing or unreadable parts fall back instead of failing.
 */
#include "features/farm_records/record_routes.h"

#include <regex>

#include "features/farm_records/presentation/pages/egg_production_record_edit_page.h"
#include "features/farm_records/presentation/pages/egg_production_record_form.h"
#include "features/farm_records/presentation/pages/egg_production_table_page.h"
#include "features/farm_records/presentation/pages/recording_groups_page.h"
#include "platform/json/number_text.h"
#include "platform/routing/route_parameters.h"

namespace hub::farm_records {

namespace {

// "ids=12,15": the pieces that read as integers, in their order.
std::vector<std::int64_t> editDayIds(const platform::RouteState& s) {
  std::vector<std::int64_t> ids;
  const std::string* text = s.queryParameter("ids");
  if (!text) return ids;
  size_t start = 0;
  // With "12,15" the pieces are "12" and "15"; start then becomes 6, past the size of 5, and the
  // loop ends.
  while (start <= text->size()) {
    // min turns npos, the answer when no comma is left, into the end of the text.
    const size_t comma = std::min(text->find(',', start), text->size());
    if (auto id = platform::parseInteger(std::string_view(*text).substr(start, comma - start))) ids.push_back(*id);
    start = comma + 1;
  }
  return ids;
}

// "date=yyyy-MM-dd": that day at local midnight; anything else is now.
platform::DateTime editDayDate(const platform::RouteState& s) {
  static const std::regex day(R"(^\d{4}-\d{2}-\d{2}$)");
  const std::string* text = s.queryParameter("date");
  // The pattern is checked first because the whole text must be a plain day: "2024-05-03T10:00"
  // does not match and gives now.
  if (text && std::regex_match(*text, day))
    if (auto parsed = platform::DateTime::parseIso(*text))
      return platform::DateTime::local(parsed->year(), parsed->month(), parsed->day());
  return platform::DateTime::now();
}

}  // namespace

routing::RouteRows eggRecordRoutes() {
  using engine::BuildContext;
  using engine::make;
  using platform::requirePathId;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/farms/:id/recording-groups", [](BuildContext&, const RouteState& s) {
    return make<RecordingGroupsPage>(requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/farms/:id/egg-production/new", [](BuildContext&, const RouteState& s) {
    return make<EggProductionRecordForm>(requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/farms/:id/egg-production/table", [](BuildContext&, const RouteState& s) {
    return make<EggProductionTablePage>(requirePathId(s, "id"));
  }));
  // Opens the same form as "new", but with the day and the ids of the records to edit.
  rows.push_back(platform::route("/farms/:id/egg-production/edit-day", [](BuildContext&, const RouteState& s) {
    return make<EggProductionRecordForm>(requirePathId(s, "id"), std::nullopt, editDayDate(s), editDayIds(s));
  }));
  // Stays last: "/farms/3/egg-production/table" fits this pattern too, with "table" as the
  // recordId.
  rows.push_back(platform::route("/farms/:id/egg-production/:recordId", [](BuildContext&, const RouteState& s) {
    return make<EggProductionRecordEditPage>(requirePathId(s, "id"), requirePathId(s, "recordId"));
  }));
  return rows;
}

}  // namespace hub::farm_records
