/*
 * Maps the locations of one farm to its pages. Builders take the ids out of the matched path and
 * hand them to the page's constructor, so a page knows its farm before its state is created. The
 * patterns have to stay in step with the functions in farm_locations.h, which build the same
 * paths.
 */
#include "features/farm_detail/farm_detail_routes.h"

#include "features/farm_detail/presentation/pages/create_farm_health_metric_page.h"
#include "features/farm_detail/presentation/pages/create_farm_log_page.h"
#include "features/farm_detail/presentation/pages/farm_detail_page.h"
#include "features/farm_detail/presentation/pages/farm_log_detail_page.h"
#include "features/farm_detail/presentation/pages/farm_logs_list_page.h"
#include "features/farm_detail/presentation/pages/farm_tasks_page.h"
#include "features/farm_detail/presentation/pages/farmer_dashboard_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::farm_detail {

routing::RouteRows farmDetailRoutes() {
  using engine::make;
  using platform::requirePathId;
  using platform::route;
  using platform::RouteState;
  using Ctx = engine::BuildContext;
  routing::RouteRows rows;
  rows.push_back(
      route("/farms/:id", [](Ctx&, const RouteState& s) { return make<FarmDetailPage>(requirePathId(s, "id")); }));
  rows.push_back(route("/farms/:id/dashboard",
                       [](Ctx&, const RouteState& s) { return make<FarmerDashboardPage>(requirePathId(s, "id")); }));
  rows.push_back(route("/farms/:id/health/new", [](Ctx&, const RouteState& s) {
    return make<CreateFarmHealthMetricPage>(requirePathId(s, "id"));
  }));
  rows.push_back(
      route("/farms/:id/tasks", [](Ctx&, const RouteState& s) { return make<FarmTasksPage>(requirePathId(s, "id")); }));
  rows.push_back(route("/farms/:id/logs",
                       [](Ctx&, const RouteState& s) { return make<FarmLogsListPage>(requirePathId(s, "id")); }));
  // Stands before the ":logId" row, whose pattern "new" fits as well; where the first match wins,
  // the reverse order would take "new" for a log id.
  rows.push_back(route("/farms/:id/logs/new",
                       [](Ctx&, const RouteState& s) { return make<CreateFarmLogPage>(requirePathId(s, "id")); }));
  // The names passed to requirePathId must equal the placeholders of the pattern, here "farmId"
  // and not "id".
  rows.push_back(route("/farms/:farmId/logs/:logId", [](Ctx&, const RouteState& s) {
    return make<FarmLogDetailPage>(requirePathId(s, "farmId"), requirePathId(s, "logId"));
  }));
  // The same page as for a new log; the second id switches it to editing. farmLogEditLocation(7,
  // 12) gives "/farms/7/logs/12/edit", which lands here.
  rows.push_back(route("/farms/:farmId/logs/:logId/edit", [](Ctx&, const RouteState& s) {
    return make<CreateFarmLogPage>(requirePathId(s, "farmId"), requirePathId(s, "logId"));
  }));
  return rows;
}

}  // namespace hub::farm_detail
