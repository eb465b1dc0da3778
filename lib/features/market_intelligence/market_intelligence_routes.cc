/*
 * Maps two paths to the demand board and price board pages and returns them as route rows. Both
 * builders ignore the context and the route state, so nothing from the address, such as a query,
 * reaches the page through them.
 */
#include "features/market_intelligence/market_intelligence_routes.h"

#include "features/market_intelligence/presentation/pages/demand_board_page.h"
#include "features/market_intelligence/presentation/pages/price_board_page.h"

namespace hub::market_intelligence {

routing::RouteRows marketIntelligenceRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/market-intelligence/demand",
                                 [](BuildContext&, const RouteState&) { return engine::make<DemandBoardPage>(); }));
  rows.push_back(platform::route("/market-intelligence/prices",
                                 [](BuildContext&, const RouteState&) { return engine::make<PriceBoardPage>(); }));
  return rows;
}

}  // namespace hub::market_intelligence
