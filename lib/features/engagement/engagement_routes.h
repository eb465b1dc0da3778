#pragma once
// Rows of the engagement pages; the rest of them join with the issues that
// build them.

#include "core/routing/route_rows.h"

namespace hub::engagement {

routing::RouteRows engagementRoutes();

}  // namespace hub::engagement
