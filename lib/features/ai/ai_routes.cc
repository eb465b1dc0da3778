/*
 * Builds the table that maps paths to the AI tool pages, as a tree put together from the leaves
 * up. Rows for one farm come from a shared template that reads the farm's id from the path, and
 * the finished lists are moved into their parents. A new child therefore has to be added before
 * its list is moved.
 */
#include "features/ai/ai_routes.h"

#include "features/ai/presentation/pages/ai_pack_settings_page.h"
#include "features/ai/presentation/pages/ai_tools_hub_page.h"
#include "features/ai/presentation/pages/farm_copilot_page.h"
#include "features/ai/presentation/pages/offline_ask_farm_page.h"
#include "features/ai/presentation/pages/offline_briefing_page.h"
#include "features/ai/presentation/pages/offline_farm_insights_page.h"
#include "features/ai/presentation/pages/offline_forecast_page.h"
#include "features/ai/presentation/pages/poultry_health_scan_history_page.h"
#include "features/ai/presentation/pages/poultry_health_scan_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::ai {
namespace {

using platform::RouteState;

// A row of one farm's page; an ":id" that is not a whole number leaves the
// router's error placeholder.
template <typename Page>
platform::RouteNode farmRow(std::string path, routing::RouteRows children = {}) {
  // The id is read when the page is built, not when the table is: "/farms/12/ask-farm" gives the
  // page 12.
  return platform::route(
      std::move(path),
      [](engine::BuildContext&, const RouteState& s) { return engine::make<Page>(platform::requirePathId(s, "id")); },
      std::move(children));
}

}  // namespace

routing::RouteRows aiRoutes() {
  routing::RouteRows children;
  // Child paths have no leading slash and continue the parent's, so this row answers
  // "/ai-tools/packs".
  children.push_back(platform::route(
      "packs", [](engine::BuildContext&, const RouteState&) { return engine::make<AiPackSettingsPage>(); }));
  children.push_back(farmRow<OfflineFarmInsightsPage>("farms/:id/insights"));
  children.push_back(farmRow<OfflineAskFarmPage>("farms/:id/ask"));
  children.push_back(farmRow<OfflineForecastPage>("farms/:id/forecast"));
  children.push_back(farmRow<OfflineBriefingPage>("farms/:id/briefing"));
  children.push_back(farmRow<FarmCopilotPage>("farms/:id/copilot"));
  routing::RouteRows scanChildren;
  // This path has no ":id" of its own and relies on the one in the parent row:
  // "/ai-tools/farms/12/health-scan/history" opens for farm 12.
  scanChildren.push_back(farmRow<PoultryHealthScanHistoryPage>("history"));
  children.push_back(farmRow<PoultryHealthScanPage>("farms/:id/health-scan", std::move(scanChildren)));
  routing::RouteRows rows;
  rows.push_back(platform::route(
      "/ai-tools",
      [](engine::BuildContext&, const RouteState& s) {
        return engine::make<AIToolsHubPage>(platform::queryNumber(s, "farmId"));
      },
      std::move(children)));
  // Shows the same page as the hub's "farms/:id/ask" child, but as a top-level row without the hub
  // beneath it.
  rows.push_back(farmRow<OfflineAskFarmPage>("/farms/:id/ask-farm"));
  return rows;
}

}  // namespace hub::ai
