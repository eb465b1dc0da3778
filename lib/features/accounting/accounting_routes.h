#pragma once
// Rows of accounting: the books' rows, inside the main shell.

#include "core/routing/route_rows.h"

namespace hub::accounting {

routing::RouteRows accountingRoutes();

}  // namespace hub::accounting
