#pragma once
// The rows of the signed-in home: "/home" and "/profile/activities".

#include "core/routing/route_rows.h"

namespace hub::home {

routing::RouteRows homeRoutes();

}  // namespace hub::home
