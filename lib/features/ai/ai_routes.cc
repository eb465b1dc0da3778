#include "features/ai/ai_routes.h"

#include "features/ai/presentation/pages/ai_pack_settings_page.h"
#include "features/ai/presentation/pages/ai_tools_hub_page.h"
#include "features/ai/presentation/pages/offline_briefing_page.h"
#include "features/ai/presentation/pages/offline_farm_insights_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::ai {

routing::RouteRows aiRoutes() {
  using platform::RouteState;
  routing::RouteRows children;
  children.push_back(platform::route(
      "packs", [](engine::BuildContext&, const RouteState&) { return engine::make<AiPackSettingsPage>(); }));
  children.push_back(platform::route("farms/:id/insights", [](engine::BuildContext&, const RouteState& s) {
    return engine::make<OfflineFarmInsightsPage>(platform::requirePathId(s, "id"));
  }));
  children.push_back(platform::route("farms/:id/briefing", [](engine::BuildContext&, const RouteState& s) {
    return engine::make<OfflineBriefingPage>(platform::requirePathId(s, "id"));
  }));
  routing::RouteRows rows;
  rows.push_back(platform::route(
      "/ai-tools",
      [](engine::BuildContext&, const RouteState& s) {
        return engine::make<AIToolsHubPage>(platform::queryNumber(s, "farmId"));
      },
      std::move(children)));
  return rows;
}

}  // namespace hub::ai
