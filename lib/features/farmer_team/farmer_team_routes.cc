/*
 * Maps the path "/farmer-team" to the team page, which needs nothing from the route state and
 * loads its own data.
 */
#include "features/farmer_team/farmer_team_routes.h"

#include "features/farmer_team/presentation/pages/farmer_team_page.h"

namespace hub::farmer_team {

routing::RouteRows farmerTeamRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/farmer-team", [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<FarmerTeamPage>();
  }));
  return rows;
}

}  // namespace hub::farmer_team
