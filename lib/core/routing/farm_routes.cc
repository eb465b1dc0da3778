// Rows of farms, farm logs, daily logs and records; their pages join with the issues that build them.
#include "core/routing/route_families.h"

namespace hub::routing {

RouteRows farmRoutes() { return {}; }

}  // namespace hub::routing
