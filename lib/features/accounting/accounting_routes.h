#pragma once
// Rows of accounting: the books' rows, inside the main shell.

#include "core/routing/route_rows.h"
#include "features/accounting/locations/accounting_locations.h"  // the locations of these rows

namespace hub::accounting {

routing::RouteRows accountingRoutes();

}  // namespace hub::accounting
