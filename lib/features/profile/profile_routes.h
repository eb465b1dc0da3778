#pragma once
// The route table's rows for the user's own pages: profile, edit, identity
// verification, public profiles, farm team, settings, account data and help.

#include <vector>

#include "platform/routing/route.h"

namespace hub::profile {

std::vector<platform::RouteNode> accountRoutes();

}  // namespace hub::profile
