#pragma once
// Rows of invoicing. The public invoice row stands outside every shell (a
// shared link opens it for anybody); the invoices' and quotes' rows go inside
// the main one.

#include "core/routing/route_rows.h"
#include "features/invoicing/locations/invoice_locations.h"  // the locations of these rows

namespace hub::invoicing {

routing::RouteRows publicInvoiceRoutes();
routing::RouteRows invoicingRoutes();

}  // namespace hub::invoicing
