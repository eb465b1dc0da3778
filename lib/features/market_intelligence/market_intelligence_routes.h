#pragma once
// Rows of the market intelligence boards: buyers' demand and prices.

#include "core/routing/route_rows.h"

namespace hub::market_intelligence {

routing::RouteRows marketIntelligenceRoutes();

}  // namespace hub::market_intelligence
