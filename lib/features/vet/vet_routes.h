#pragma once

#include "core/routing/route_rows.h"

namespace hub::vet {

// The credential page and the contribution page.
routing::RouteRows vetRoutes();

}  // namespace hub::vet
