#pragma once
// Rows of the administrators' console: those inside the admin shell ("/admin"
// redirects to the dashboard), and "/admin/home", the console's landing
// page, which stands in the main shell, outside the admin shell.

#include "core/routing/route_rows.h"

namespace hub::admin {

routing::RouteRows adminConsoleRoutes();
routing::RouteRows adminHomeRoutes();

}  // namespace hub::admin
