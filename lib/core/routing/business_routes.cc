// Rows of accounting, CRM and bookings; their pages join with the issues that build them.
#include "core/routing/route_families.h"

namespace hub::routing {

RouteRows businessRoutes() { return {}; }

}  // namespace hub::routing
