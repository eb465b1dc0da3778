#pragma once
// Rows of the administrators' console, inside the admin shell ("/admin"
// redirects to the dashboard). "/admin/home", the console's landing page,
// will stand outside the admin shell, in the main shell.

#include "core/routing/route_rows.h"

namespace hub::admin {

routing::RouteRows adminConsoleRoutes();

}  // namespace hub::admin
