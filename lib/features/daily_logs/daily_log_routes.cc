/*
 * Maps the URLs below a farm to the record chooser and the daily log pages, each page receiving
 * the farm id from the path. The rows are listed with fixed segments ahead of the ":logId"
 * pattern, which would match them as well, so a new fixed path belongs above that row.
 */
#include "features/daily_logs/daily_log_routes.h"

#include "features/daily_logs/presentation/pages/daily_farm_log_form.h"
#include "features/daily_logs/presentation/pages/daily_farm_log_page.h"
#include "features/daily_logs/presentation/pages/daily_logs_list_page.h"
#include "features/farm_records/presentation/pages/record_type_selection_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::daily_logs {

using farm_records::RecordTypeSelectionPage;

routing::RouteRows dailyLogRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/farms/:id/records/new", [](BuildContext&, const RouteState& s) {
    return engine::make<RecordTypeSelectionPage>(platform::requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/farms/:id/daily-logs", [](BuildContext&, const RouteState& s) {
    return engine::make<DailyLogsListPage>(platform::requirePathId(s, "id"));
  }));
  // Before ":logId", so that "new" is never read as a day.
  rows.push_back(platform::route("/farms/:id/daily-logs/new", [](BuildContext&, const RouteState& s) {
    return engine::make<DailyFarmLogForm>(platform::requirePathId(s, "id"));
  }));
  // An address without a page of its own: "/farms/7/daily-logs/insights" leads to
  // "/farms/7/analytics/daily-records". It too has to stand before ":logId".
  rows.push_back(platform::redirectRoute("/farms/:id/daily-logs/insights", [](const RouteState& s) {
    return std::optional<std::string>("/farms/" + *s.pathParameter("id") + "/analytics/daily-records");
  }));
  // One row serves two kinds of address: ".../daily-logs/42" opens log 42, and
  // ".../daily-logs/2026-03-05" opens that day with no log id.
  rows.push_back(platform::route("/farms/:id/daily-logs/:logId", [](BuildContext&, const RouteState& s) {
    const std::int64_t farmId = platform::requirePathId(s, "id");
    // A segment that reads as a number names the log; any other is its day.
    if (auto logId = platform::pathId(s, "logId")) return engine::make<DailyFarmLogPage>(farmId, logId, std::nullopt);
    return engine::make<DailyFarmLogPage>(farmId, std::nullopt, *s.pathParameter("logId"));
  }));
  return rows;
}

}  // namespace hub::daily_logs
