#pragma once
// Rows of the sign-in and first-run pages: sign-in, registration, first-run
// set-up, the one-time code, e-mail verification and the password reset.

#include "core/routing/route_rows.h"

namespace hub::auth {

routing::RouteRows signInRoutes();

}  // namespace hub::auth
