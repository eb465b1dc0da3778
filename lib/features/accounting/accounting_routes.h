#pragma once
// Rows of accounting. The public invoice row stands outside every shell (a
// shared link opens it for anybody); the books' rows go inside the main one.

#include "core/routing/route_rows.h"

namespace hub::accounting {

routing::RouteRows publicInvoiceRoutes();
routing::RouteRows accountingRoutes();

}  // namespace hub::accounting
