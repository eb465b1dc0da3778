#pragma once
// The app's route table, put together from the rows every feature exports:
// the public invoice row outside every shell, then the main shell (framed by
// PushNotificationWrapper) with every other row and, nested in it, the admin
// shell (framed by AdminShell) with the console's rows.

#include <vector>

#include "platform/routing/route.h"

namespace hub::routing {

std::vector<platform::RouteNode> buildRouteTable();

}  // namespace hub::routing
