#pragma once
// The inbox's row of the route table.

#include "core/routing/route_rows.h"

namespace hub::notifications {

routing::RouteRows notificationsRoutes();

}  // namespace hub::notifications
