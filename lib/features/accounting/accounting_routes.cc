#include "features/accounting/accounting_routes.h"

#include "features/accounting/presentation/pages/public_invoice_page.h"

namespace hub::accounting {

routing::RouteRows publicInvoiceRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/invoices/:shareToken", [](engine::BuildContext&, const platform::RouteState& s) {
    return engine::make<PublicInvoicePage>(*s.pathParameter("shareToken"));
  }));
  return rows;
}

}  // namespace hub::accounting
