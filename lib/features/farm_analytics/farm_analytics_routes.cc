#include "features/farm_analytics/farm_analytics_routes.h"

#include "features/farm_analytics/presentation/pages/daily_records_insights_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::farm_analytics {

routing::RouteRows farmAnalyticsRoutes() {
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/farms/:id/analytics/daily-records", [](engine::BuildContext&, const RouteState& s) {
    return engine::make<DailyRecordsInsightsPage>(platform::requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::farm_analytics
