/*
 * Builds the table that ties each farm path to a function making its page. The page is made only
 * when the router calls that function. Paths with an ":id" segment read it through requirePathId
 * and hand it to the page's constructor, while the others take nothing from the route state.
 */
#include "features/farms/farms_routes.h"

#include "features/farms/presentation/pages/create_farm_page.h"
#include "features/farms/presentation/pages/edit_farm_page.h"
#include "features/farms/presentation/pages/farm_list_page.h"
#include "features/farms/presentation/pages/farm_profile_page.h"
#include "features/farms/presentation/pages/farmer_reputation_page.h"
#include "features/farms/presentation/pages/multi_farm_overview_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::farms {

routing::RouteRows farmsRoutes() {
  using engine::make;
  using platform::requirePathId;
  using platform::route;
  using platform::RouteState;
  using Ctx = engine::BuildContext;
  routing::RouteRows rows;
  // False asks for the standalone list with its own Scaffold and app bar, not the embedded layout.
  rows.push_back(route("/farms", [](Ctx&, const RouteState&) { return make<FarmListPage>(false); }));
  rows.push_back(route("/farms/new", [](Ctx&, const RouteState&) { return make<CreateFarmPage>(); }));
  rows.push_back(route("/farms/overview", [](Ctx&, const RouteState&) { return make<MultiFarmOverviewPage>(); }));
  rows.push_back(route("/farms/reputation", [](Ctx&, const RouteState&) { return make<FarmerReputationPage>(); }));
  // The name given to requirePathId has to match the ":id" segment of the pattern.
  rows.push_back(
      route("/farms/:id/edit", [](Ctx&, const RouteState& s) { return make<EditFarmPage>(requirePathId(s, "id")); }));
  rows.push_back(route("/farms/:id/profile",
                       [](Ctx&, const RouteState& s) { return make<FarmProfilePage>(requirePathId(s, "id")); }));
  return rows;
}

}  // namespace hub::farms
