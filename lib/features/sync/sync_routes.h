#pragma once
// Rows of the sync pages: the sync log ("/settings/sync-logs") and the
// conflicts ("/conflicts/resolve").

#include "core/routing/route_rows.h"

namespace hub::sync {

routing::RouteRows syncRoutes();

}  // namespace hub::sync
