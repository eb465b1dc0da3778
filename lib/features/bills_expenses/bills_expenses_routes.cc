/*
 * Maps the bill and expense paths to functions that make their pages, and returns the rows for the
 * caller to mount. The table holds no state of its own. Pages that show or edit one bill get its
 * id from the path as a constructor argument.
 */
#include "features/bills_expenses/bills_expenses_routes.h"

#include "features/bills_expenses/presentation/pages/bill_pages.h"
#include "features/bills_expenses/presentation/pages/expense_editor_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::bills_expenses {

routing::RouteRows billsExpensesRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  // Bills: "new" before ":id".
  rows.push_back(
      platform::route("/accounting/bills", [](BuildContext&, const RouteState&) { return engine::make<BillsPage>(); }));
  rows.push_back(platform::route("/accounting/bills/new",
                                 [](BuildContext&, const RouteState&) { return engine::make<BillEditorPage>(); }));
  // The same page as for a new bill: the id alone switches it to editing, so
  // /accounting/bills/12/edit opens the editor with id 12.
  rows.push_back(platform::route("/accounting/bills/:id/edit", [](BuildContext&, const RouteState& s) {
    return engine::make<BillEditorPage>(platform::requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/accounting/bills/:id", [](BuildContext&, const RouteState& s) {
    return engine::make<BillDetailPage>(platform::requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/accounting/expenses/new",
                                 [](BuildContext&, const RouteState&) { return engine::make<ExpenseEditorPage>(); }));
  return rows;
}

}  // namespace hub::bills_expenses
