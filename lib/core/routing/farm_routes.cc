// Rows of farms, farm logs, daily logs and records; their pages join with the issues that build them.
#include "core/routing/farm_routes.h"
#include "features/daily_logs/daily_log_routes.h"
#include "features/farm_detail/presentation/pages/create_farm_health_metric_page.h"
#include "features/farm_detail/presentation/pages/create_farm_log_page.h"
#include "features/farm_detail/presentation/pages/farm_detail_page.h"
#include "features/farm_detail/presentation/pages/farm_log_detail_page.h"
#include "features/farm_detail/presentation/pages/farm_logs_list_page.h"
#include "features/farm_detail/presentation/pages/farm_tasks_page.h"
#include "features/farm_detail/presentation/pages/farmer_dashboard_page.h"
#include "features/farm_records/record_routes.h"
#include "features/farms/presentation/pages/create_farm_page.h"
#include "features/farms/presentation/pages/edit_farm_page.h"
#include "features/farms/presentation/pages/farm_list_page.h"
#include "features/farms/presentation/pages/farm_profile_page.h"
#include "features/farms/presentation/pages/farmer_reputation_page.h"
#include "features/farms/presentation/pages/multi_farm_overview_page.h"
#include "features/feed_records/feed_record_routes.h"
#include "features/flock_records/flock_record_routes.h"
#include "platform/routing/route_parameters.h"

namespace hub::routing {

// Builds one list of rows that pair a location pattern with a builder for its page: daily logs
// first, then the farm pages written out here, then the egg, feed and flock records. A builder
// takes the ids it needs out of the route state and hands them to the page's constructor. The
// builders capture nothing, so whatever a page needs from its location has to travel in that
// state. The record families are called through function pointers in one braced list, so they must
// share one signature.
RouteRows farmRoutes() {
  using engine::make;
  using platform::requirePathId;
  using platform::route;
  using platform::RouteState;
  using Ctx = engine::BuildContext;
  RouteRows rows;
  // Rows are moved, not copied, out of the returned collection, which the range-for keeps alive
  // until the loop ends.
  for (auto& row : daily_logs::dailyLogRoutes()) rows.push_back(std::move(row));
  // Farms, their production profile and tasks, and the general farm logs.
  rows.push_back(route("/farms", [](Ctx&, const RouteState&) { return make<farms::FarmListPage>(false); }));
  rows.push_back(route("/farms/new", [](Ctx&, const RouteState&) { return make<farms::CreateFarmPage>(); }));
  // The name given to requirePathId has to match the one after the colon in the pattern:
  // "/farms/7" fills "id" with 7. Renaming one side means renaming the other.
  rows.push_back(route("/farms/:id", [](Ctx&, const RouteState& s) {
    return make<farm_detail::FarmDetailPage>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/dashboard", [](Ctx&, const RouteState& s) {
    return make<farm_detail::FarmerDashboardPage>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/health/new", [](Ctx&, const RouteState& s) {
    return make<farm_detail::CreateFarmHealthMetricPage>(requirePathId(s, "id"));
  }));
  rows.push_back(
      route("/farms/overview", [](Ctx&, const RouteState&) { return make<farms::MultiFarmOverviewPage>(); }));
  rows.push_back(
      route("/farms/reputation", [](Ctx&, const RouteState&) { return make<farms::FarmerReputationPage>(); }));
  rows.push_back(route("/farms/:id/edit",
                       [](Ctx&, const RouteState& s) { return make<farms::EditFarmPage>(requirePathId(s, "id")); }));
  rows.push_back(route("/farms/:id/tasks", [](Ctx&, const RouteState& s) {
    return make<farm_detail::FarmTasksPage>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/profile",
                       [](Ctx&, const RouteState& s) { return make<farms::FarmProfilePage>(requirePathId(s, "id")); }));
  rows.push_back(route("/farms/:id/logs", [](Ctx&, const RouteState& s) {
    return make<farm_detail::FarmLogsListPage>(requirePathId(s, "id"));
  }));
  // "/farms/7/logs/new" also has the shape of the detail pattern below, with "new" standing where
  // a log id would.
  rows.push_back(route("/farms/:id/logs/new", [](Ctx&, const RouteState& s) {
    return make<farm_detail::CreateFarmLogPage>(requirePathId(s, "id"));
  }));
  // Two ids share this path, so each has its own name; "/farms/7/logs/12" passes 7 and then 12,
  // the farm first.
  rows.push_back(route("/farms/:farmId/logs/:logId", [](Ctx&, const RouteState& s) {
    return make<farm_detail::FarmLogDetailPage>(requirePathId(s, "farmId"), requirePathId(s, "logId"));
  }));
  // The page that creates a log serves here too: the second argument, the log's id, sets this call
  // apart from the one for "/farms/:id/logs/new".
  rows.push_back(route("/farms/:farmId/logs/:logId/edit", [](Ctx&, const RouteState& s) {
    return make<farm_detail::CreateFarmLogPage>(requirePathId(s, "farmId"), requirePathId(s, "logId"));
  }));
  // The detailed records under "/farms/:id/".
  for (auto* family :
       {&farm_records::eggRecordRoutes, &feed_records::feedRecordRoutes, &flock_records::flockRecordRoutes})
    for (auto& row : (*family)()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace hub::routing
