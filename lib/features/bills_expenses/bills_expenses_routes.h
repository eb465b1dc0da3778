#pragma once
// Rows of bills and expenses: what the farm owes its suppliers and what it
// spent, inside the main shell.

#include "core/routing/route_rows.h"
#include "features/bills_expenses/locations/bill_locations.h"  // the locations of these rows

namespace hub::bills_expenses {

routing::RouteRows billsExpensesRoutes();

}  // namespace hub::bills_expenses
