#pragma once
// The rows of the signed-in home: "/home" and "/profile/activities".

#include <vector>

#include "platform/routing/ui/router_view.h"

namespace hub::home {

std::vector<platform::RouteNode> homeRoutes();

}  // namespace hub::home
