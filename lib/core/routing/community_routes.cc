// Rows of engagement, notifications, chat, knowledge and collaboration; the
// rest of their pages join with the issues that build them.
#include "core/routing/route_families.h"
#include "features/engagement/presentation/pages/achievements_page.h"

namespace hub::routing {

RouteRows communityRoutes() {
  using platform::route;
  using platform::RouteState;
  RouteRows rows;
  rows.push_back(route("/engagement/achievements", [](engine::BuildContext&, const RouteState&) {
    return engine::make<engagement::AchievementsPage>();
  }));
  return rows;
}

}  // namespace hub::routing
