/*
 * Builds the table that maps accounting paths to pages. Each row pairs a path with a builder that
 * gets the build context and the route state and returns a page. The builders capture nothing, so
 * the rows can outlive this call, and a page is made only when its builder runs. The contact
 * statement is the one page that draws a value from the route; the others are made without
 * arguments.
 */
#include "features/accounting/accounting_routes.h"

#include "features/accounting/presentation/pages/accounting_contacts_page.h"
#include "features/accounting/presentation/pages/accounting_dashboard_page.h"
#include "features/accounting/presentation/pages/bank_import_page.h"
#include "features/accounting/presentation/pages/books_admin_pages.h"
#include "features/accounting/presentation/pages/bulk_journal_import_page.h"
#include "features/accounting/presentation/pages/chart_of_accounts_page.h"
#include "features/accounting/presentation/pages/journal_entries_page.h"
#include "features/accounting/presentation/pages/journal_entry_editor_page.h"
#include "features/accounting/presentation/pages/opening_balance_page.h"
#include "features/accounting/presentation/pages/reconciliation_page.h"
#include "features/accounting/presentation/pages/report_pages.h"
#include "features/accounting/presentation/pages/tax_codes_page.h"

#include "platform/routing/route_parameters.h"

namespace hub::accounting {

// Gives a fresh list on each call and keeps no state between calls. A new page needs its row added
// here and its header included above, since engine::make needs the complete type.
routing::RouteRows accountingRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route(
      "/accounting", [](BuildContext&, const RouteState&) { return engine::make<AccountingDashboardPage>(); }));
  rows.push_back(platform::route("/accounting/chart",
                                 [](BuildContext&, const RouteState&) { return engine::make<ChartOfAccountsPage>(); }));
  rows.push_back(platform::route("/accounting/journal",
                                 [](BuildContext&, const RouteState&) { return engine::make<JournalEntriesPage>(); }));
  // This path extends "/accounting/journal" but has a row of its own, with the editor as its page
  // instead of the list. The editor is made without an entry id.
  rows.push_back(platform::route("/accounting/journal/new", [](BuildContext&, const RouteState&) {
    return engine::make<JournalEntryEditorPage>();
  }));
  rows.push_back(platform::route(
      "/accounting/contacts", [](BuildContext&, const RouteState&) { return engine::make<AccountingContactsPage>(); }));
  // ":id" marks the segment that varies, so "/accounting/contacts/42/statement" opens the
  // statement of contact 42.
  rows.push_back(platform::route("/accounting/contacts/:id/statement", [](BuildContext&, const RouteState& s) {
    // The name "id" must match the ":id" in the path above; renaming one without the other would
    // break the lookup.
    return engine::make<ContactStatementPage>(platform::requirePathId(s, "id"));
  }));
  // This page path equals the request path of getArAging in the service, yet the two are separate
  // strings: one names a screen, the other a server address.
  rows.push_back(platform::route("/accounting/ar/aging",
                                 [](BuildContext&, const RouteState&) { return engine::make<ArAgingPage>(); }));
  rows.push_back(platform::route("/accounting/tax-codes",
                                 [](BuildContext&, const RouteState&) { return engine::make<TaxCodesPage>(); }));
  // Opening balances, imports, reconciliation, settings, fiscal years, audit.
  rows.push_back(platform::route("/accounting/opening-balance",
                                 [](BuildContext&, const RouteState&) { return engine::make<OpeningBalancePage>(); }));
  // "bulk" takes the same place in the path as "new" above; both are fixed words, so neither row
  // reads a parameter.
  rows.push_back(platform::route("/accounting/journal/bulk", [](BuildContext&, const RouteState&) {
    return engine::make<BulkJournalImportPage>();
  }));
  rows.push_back(platform::route("/accounting/bank-import",
                                 [](BuildContext&, const RouteState&) { return engine::make<BankImportPage>(); }));
  rows.push_back(platform::route("/accounting/reconciliation",
                                 [](BuildContext&, const RouteState&) { return engine::make<ReconciliationPage>(); }));
  rows.push_back(platform::route(
      "/accounting/settings", [](BuildContext&, const RouteState&) { return engine::make<AccountingSettingsPage>(); }));
  rows.push_back(platform::route("/accounting/fiscal",
                                 [](BuildContext&, const RouteState&) { return engine::make<FiscalPeriodsPage>(); }));
  rows.push_back(platform::route(
      "/accounting/audit", [](BuildContext&, const RouteState&) { return engine::make<AccountingAuditLogPage>(); }));
  // Reports.
  rows.push_back(platform::route("/accounting/profit-and-loss",
                                 [](BuildContext&, const RouteState&) { return engine::make<ProfitAndLossPage>(); }));
  // Report pages sit directly under "/accounting", without the "/reports" step of the service's
  // request paths: "/accounting/balance-sheet" here, "/accounting/reports/balance-sheet" there.
  rows.push_back(platform::route("/accounting/balance-sheet",
                                 [](BuildContext&, const RouteState&) { return engine::make<BalanceSheetPage>(); }));
  rows.push_back(platform::route("/accounting/trial-balance",
                                 [](BuildContext&, const RouteState&) { return engine::make<TrialBalancePage>(); }));
  rows.push_back(platform::route("/accounting/general-ledger",
                                 [](BuildContext&, const RouteState&) { return engine::make<GeneralLedgerPage>(); }));
  rows.push_back(platform::route("/accounting/cash-flow",
                                 [](BuildContext&, const RouteState&) { return engine::make<CashFlowPage>(); }));
  rows.push_back(platform::route("/accounting/sales-by-category",
                                 [](BuildContext&, const RouteState&) { return engine::make<SalesByCategoryPage>(); }));
  rows.push_back(platform::route("/accounting/tax-summary",
                                 [](BuildContext&, const RouteState&) { return engine::make<TaxSummaryPage>(); }));
  return rows;
}

}  // namespace hub::accounting
