#pragma once
// The rows of the on-device AI tools: the hub at "/ai-tools" with its
// children stacked on it.

#include "core/routing/route_rows.h"
#include "features/ai/locations/ai_locations.h"  // the locations of these rows

namespace hub::ai {

routing::RouteRows aiRoutes();

}  // namespace hub::ai
