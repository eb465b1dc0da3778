#pragma once
// The client book's rows of the route table ("/booking/clients…").

#include "core/routing/route_rows.h"

namespace hub::booking {

routing::RouteRows bookingRoutes();

}  // namespace hub::booking
