/*
 * Builds the route rows that map a farm's analytics paths to their pages. Each row's builder runs
 * when its path is opened, takes the farm id from the ":id" segment and passes it to the page.
 * Four record kinds share one page class and differ in the kind handed to it.
 */
#include "features/farm_analytics/farm_analytics_routes.h"

#include "features/farm_analytics/presentation/pages/advanced_analytics_page.h"
#include "features/farm_analytics/presentation/pages/daily_records_insights_page.h"
#include "features/farm_analytics/presentation/pages/egg_production_analytics_page.h"
#include "features/farm_analytics/presentation/pages/extended_farm_records_analytics_page.h"
#include "features/farm_analytics/presentation/pages/feed_efficiency_analytics_page.h"
#include "features/farm_analytics/presentation/pages/forecasting_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::farm_analytics {

routing::RouteRows farmAnalyticsRoutes() {
  using platform::RouteState;
  routing::RouteRows rows;
  // `Page` appears in no parameter, so it can't be deduced and each call names it through
  // operator(). The outer lambda refers to `rows` and is used before the return; the builder
  // stored in the row captures nothing, so it can outlive this function.
  auto farmPage = [&rows]<typename Page>(const char* path) {
    rows.push_back(platform::route(path, [](engine::BuildContext&, const RouteState& s) {
      return engine::make<Page>(platform::requirePathId(s, "id"));
    }));
  };
  farmPage.operator()<DailyRecordsInsightsPage>("/farms/:id/analytics/daily-records");
  farmPage.operator()<AdvancedAnalyticsPage>("/farms/:id/analytics/advanced");
  farmPage.operator()<ForecastingPage>("/farms/:id/analytics/forecast");
  // "analytics" is a literal segment, so it wins over the record id of
  // "/farms/:id/egg-production/:recordId".
  farmPage.operator()<EggProductionAnalyticsPage>("/farms/:id/egg-production/analytics");
  farmPage.operator()<FeedEfficiencyAnalyticsPage>("/farms/:id/feed-records/analytics");
  // The builder copies `kind`, because the loop variable no longer exists when a route is opened
  // later.
  for (auto [path, kind] :
       {std::pair{"/farms/:id/incubator-batches/analytics", ExtendedFarmRecordsKind::incubator},
        std::pair{"/farms/:id/bird-batches/analytics", ExtendedFarmRecordsKind::birdBatch},
        std::pair{"/farms/:id/health-treatments/analytics", ExtendedFarmRecordsKind::healthTreatment},
        std::pair{"/farms/:id/breeding-records/analytics", ExtendedFarmRecordsKind::breeding}})
    rows.push_back(platform::route(path, [kind](engine::BuildContext&, const RouteState& s) {
      return engine::make<ExtendedFarmRecordsAnalyticsPage>(platform::requirePathId(s, "id"), kind);
    }));
  return rows;
}

}  // namespace hub::farm_analytics
