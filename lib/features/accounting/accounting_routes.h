#pragma once
// Rows of accounting. The public invoice row stands outside every shell (a
// shared link opens it for anybody); the books' pages join with the issues
// that build them.

#include "core/routing/route_rows.h"

namespace hub::accounting {

routing::RouteRows publicInvoiceRoutes();

}  // namespace hub::accounting
