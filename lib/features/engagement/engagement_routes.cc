#include "features/engagement/engagement_routes.h"

#include "features/engagement/presentation/pages/achievements_page.h"

namespace hub::engagement {

routing::RouteRows engagementRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/engagement/achievements", [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<AchievementsPage>();
  }));
  return rows;
}

}  // namespace hub::engagement
