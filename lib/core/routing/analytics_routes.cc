// Rows of farm analytics and the AI tools; their pages join with the issues that build them.
#include "core/routing/route_families.h"

namespace hub::routing {

RouteRows analyticsRoutes() { return {}; }

}  // namespace hub::routing
