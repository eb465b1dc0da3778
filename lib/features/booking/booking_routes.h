#pragma once
// The client book's and the bookings' rows of the route table ("/booking…").

#include "core/routing/route_rows.h"

namespace hub::booking {

routing::RouteRows bookingRoutes();

}  // namespace hub::booking
