// Rows of the marketplace, seller tools and market intelligence; their pages join with the issues that build them.
#include "core/routing/route_families.h"

namespace hub::routing {

RouteRows marketplaceRoutes() { return {}; }

}  // namespace hub::routing
