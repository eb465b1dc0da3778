#pragma once
// The row of the help centre, "/help".

#include "core/routing/route_rows.h"

namespace hub::help {

routing::RouteRows helpRoutes();

}  // namespace hub::help
