#pragma once
// Rows of the knowledge base's screens.

#include "core/routing/route_rows.h"

namespace hub::knowledge {

routing::RouteRows knowledgeRoutes();

}  // namespace hub::knowledge
