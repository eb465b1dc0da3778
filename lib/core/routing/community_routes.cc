// Rows of engagement, notifications, chat, knowledge and collaboration; their pages join with the issues that build them.
#include "core/routing/route_families.h"

namespace hub::routing {

RouteRows communityRoutes() { return {}; }

}  // namespace hub::routing
