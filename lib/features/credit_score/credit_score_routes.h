#pragma once
// The row of the credit score page.

#include "core/routing/route_rows.h"

namespace hub::credit_score {

routing::RouteRows creditScoreRoutes();

}  // namespace hub::credit_score
