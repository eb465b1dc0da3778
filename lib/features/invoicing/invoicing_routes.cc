/*
 * Builds two tables that map paths to invoicing pages: one for the page opened with a share token,
 * one for the accounting pages. Each row pairs a pattern with a function that builds the page,
 * taking its arguments from the path or the query when the route is matched. Parameter names in
 * the patterns must agree with those the functions ask for.
 */
#include "features/invoicing/invoicing_routes.h"

#include "features/invoicing/presentation/pages/invoice_branding_page.h"
#include "features/invoicing/presentation/pages/invoice_detail_page.h"
#include "features/invoicing/presentation/pages/invoice_editor_page.h"
#include "features/invoicing/presentation/pages/invoice_payment_profile_page.h"
#include "features/invoicing/presentation/pages/invoices_page.h"
#include "features/invoicing/presentation/pages/public_invoice_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::invoicing {

routing::RouteRows publicInvoiceRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/invoices/:shareToken", [](engine::BuildContext&, const platform::RouteState& s) {
    // The dereference relies on the pattern above naming "shareToken"; renaming it in one place
    // only would break the page.
    return engine::make<PublicInvoicePage>(*s.pathParameter("shareToken"));
  }));
  return rows;
}

routing::RouteRows invoicingRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/accounting/invoices",
                                 [](BuildContext&, const RouteState&) { return engine::make<InvoicesPage>(); }));
  // Invoices: "new" before ":id".
  rows.push_back(platform::route("/accounting/invoices/new", [](BuildContext&, const RouteState& s) {
    // No invoice id is passed here, which sets this use of the editor apart from the edit route
    // below.
    return engine::make<InvoiceEditorPage>(InvoiceEditorArgs{.leadId = platform::queryNumber(s, "lead_id"),
                                                             .contactId = platform::queryNumber(s, "contact_id")});
  }));
  rows.push_back(platform::route("/accounting/invoices/:id/edit", [](BuildContext&, const RouteState& s) {
    return engine::make<InvoiceEditorPage>(InvoiceEditorArgs{.invoiceId = platform::requirePathId(s, "id"),
                                                             .leadId = platform::queryNumber(s, "lead_id")});
  }));
  // The path "/accounting/invoices/new" also fits this pattern, with "new" as the id.
  rows.push_back(platform::route("/accounting/invoices/:id", [](BuildContext&, const RouteState& s) {
    return engine::make<InvoiceDetailPage>(platform::requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/accounting/payment-details", [](BuildContext&, const RouteState&) {
    return engine::make<InvoicePaymentProfilePage>();
  }));
  rows.push_back(platform::route("/accounting/invoice-branding",
                                 [](BuildContext&, const RouteState&) { return engine::make<InvoiceBrandingPage>(); }));
  return rows;
}

}  // namespace hub::invoicing
