// Bills (list, detail, editor), the expense form with an attached receipt
// and the seven financial reports in a real window, light and dark, at
// 1280 × 720 and 800 × 600, against the fake back end: screenshots.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/accounting/accounting_routes.h"
#include "features/bills_expenses/bills_expenses_routes.h"
#include "tests/accounting/accounting_fixture.h"
#include "tests/farms/farm_test_support.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::accounting {
namespace {

using testing::json;

// Each shot opens its own location on the shared fake data, so the bills and reports set up here
// must contain the labels that the test names as ready texts.
class BillsAndReportsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    books.serve(app.server);
    // The amounts add up to the first bill's total: 76000 + 4500.5 = 80500.5. The second line has
    // no account, which covers a line without one.
    const json lines = json::array({{{"description", "Layer mash, 50 kg bags"}, {"amount", 76000}, {"account_id", 3}},
                                    {{"description", "Oyster shell grit"}, {"amount", 4500.5}}});
    // Bill 7 is complete and open. Bill 8 has no number, vendor or due date and an empty list of
    // lines, so the paid detail page is drawn from a sparse record.
    books.bills = json::array({
        {{"id", 7},
         {"bill_number", "B-0007"},
         {"vendor_name", "Feed Mill Ltd"},
         {"vendor_contact_id", 40},
         {"issue_date", "2026-12-01"},
         {"due_date", "2026-12-31"},
         {"total", 80500.5},
         {"status", "open"},
         {"notes", "Deliver to the Dedza layer house before the end of the month."},
         {"lines", lines}},
        {{"id", 8}, {"issue_date", "2026-11-20"}, {"total", 12000}, {"status", "paid"}, {"lines", json::array()}},
    });
    // Keys match the last part of the report locations. Some reports are objects and others plain
    // arrays. The figures agree with each other: 1250000 - 845300.5 = 404699.5 for the profit, and
    // 380000 + 1970400.75 = 2350400.75 for the balance sheet. The second ledger row has no entry
    // number, and one sales category is null.
    books.reports = {
        {"profit-and-loss",
         {{"income", 1250000},
          {"expenses", 845300.5},
          {"net_income", 404699.5},
          {"lines",
           json::array({{{"code", "4000"}, {"name", "Egg sales"}, {"account_type", "revenue"}, {"balance", 1250000}},
                        {{"code", "5000"}, {"name", "Feed"}, {"account_type", "expense"}, {"balance", 845300.5}}})}}},
        {"balance-sheet", {{"total_assets", 2350400.75}, {"total_liabilities", 380000}, {"total_equity", 1970400.75}}},
        {"trial-balance", json::array({{{"code", "1000"}, {"name", "Cash"}, {"balance", 250400.75}},
                                       {{"code", "4000"}, {"name", "Egg sales"}, {"balance", -1250000}}})},
        {"general-ledger", json::array({{{"entry_date", "2026-01-05"},
                                         {"entry_number", "JE-0001"},
                                         {"account_code", "1000"},
                                         {"account_name", "Cash"},
                                         {"debit", 1500},
                                         {"credit", 0}},
                                        {{"entry_date", "2026-01-06"},
                                         {"account_code", "5000"},
                                         {"account_name", "Feed"},
                                         {"debit", 0},
                                         {"credit", 820.5}}})},
        {"cash-flow",
         {{"operating", 404699.5},
          {"note", "Simplified: operating cash from posted entries; investing and financing are not split out."}}},
        {"sales-by-category",
         json::array({{{"category", "Eggs"}, {"revenue", 980000}}, {{"category", nullptr}, {"revenue", 270000.5}}})},
        {"tax-summary", json::array({{{"code", "VAT"}, {"name", "Value added tax"}, {"rate_percent", 16.5}},
                                     {{"code", "EX"}, {"name", "Exempt"}, {"rate_percent", 0}}})},
    };
  }

  // Members are destroyed in reverse order, so books goes first and the app, whose server it was
  // attached to, goes after it.
  testsupport::AppHarness app{"farmer"};
  testing::Books books;

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    // The bills and expenses rows are appended to the accounting rows, so one router table can
    // open a location from either feature.
    auto routes = accountingRoutes();
    for (auto& row : bills_expenses::billsExpensesRoutes()) routes.push_back(row);
    gtk_tests::shootRoute(app, routes, location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }
};

// Shows the end of every scrolling area: the lines, the receipt row and the
// save button of the forms.
void scrollFormToEnd(gtk_tests::Window& w) {
  for (GtkWidget* scroller :
       gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_SCROLLED_WINDOW(g); })) {
    GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    // Passing upper is enough, since GTK clamps it to the last full page. An area that has nothing
    // to scroll stays where it is.
    gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
  }
  // The new scroll position needs a few frames before it shows in a screenshot.
  for (int i = 0; i < 5; ++i) w.settle();
}

TEST_F(BillsAndReportsGtk, BillsExpensesAndReportsInBothThemes) {
  farms_test::FileSelector files;
  const auto dir = farms_test::scratchFolder("files");
  for (bool dark : {false, true}) {
    shoot("/accounting/bills", dark, "bills", "B-0007", [](gtk_tests::Window& w) {
      // "Pay" ends the row, inside the card's inset (16 + 16), rather than
      // standing in its middle.
      GtkWidget* pay = gtk_tests::findPushButton(w.window(), "Pay");
      ASSERT_TRUE(pay);
      int x = 0, y = 0;
      // The button's own origin (0, 0) is turned into window coordinates; GTK reports failure when
      // the two widgets share no common ancestor.
      ASSERT_TRUE(gtk_widget_translate_coordinates(pay, w.window(), 0, 0, &x, &y));
      const int right = x + gtk_widget_get_allocated_width(pay);
      // At a width of 1280 the right edge must reach 1240. The insets of 32 put it at 1248, which
      // leaves 8 pixels of tolerance.
      EXPECT_GE(right, gtk_widget_get_allocated_width(w.window()) - 40) << right;
    });
    shoot("/accounting/bills/7", dark, "bill_detail", "Mark as paid");
    // Bill 8 is already paid, so this shot waits for the line items heading and not for the button
    // used as the sign for bill 7.
    shoot("/accounting/bills/8", dark, "bill_detail_paid", "Line items");
    shoot("/accounting/bills/new", dark, "bill_editor_new", "New vendor bill");
    shoot("/accounting/bills/7/edit", dark, "bill_editor_edit", "Save changes");
    shoot("/accounting/bills/7/edit", dark, "bill_editor_lines", "Save changes", scrollFormToEnd);
    // The file to pick is in place before the page opens, because the press in the action below
    // asks for it at once.
    files.picks = {farms_test::writeFile(dir, "receipt.png", farms_test::pngBytes())};
    shoot("/accounting/expenses/new", dark, "expense_with_receipt", "Save expense", [](gtk_tests::Window& w) {
      // The row, pressed as a screen reader does: the first widget named
      // after its title that offers a press.
      GtkWidget* row = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
        // Unmapped widgets are passed over, and the name is read only from an accessible object
        // that offers actions. A label with the same text but no action therefore doesn't match.
        AtkObject* a = gtk_widget_get_mapped(g) ? gtk_widget_get_accessible(g) : nullptr;
        const char* name = a && ATK_IS_ACTION(a) ? atk_object_get_name(a) : nullptr;
        // rfind with position 0 tests for a prefix, so further text after the title in the
        // accessible name doesn't matter.
        return name && std::string(name).rfind("Attach receipt (optional)", 0) == 0;
      });
      ASSERT_TRUE(row);
      ASSERT_TRUE(gtk_tests::pressAccessibly(row));
      // The picture must show the attached state, so the label is awaited before the form is
      // scrolled.
      gtk_tests::waitForLabel(w, "Receipt attached");
      scrollFormToEnd(w);
    });
    shoot("/accounting/profit-and-loss", dark, "profit_and_loss", "Account detail");
    shoot("/accounting/balance-sheet", dark, "balance_sheet", "Amounts in MWK", [](gtk_tests::Window& w) {
      // Totals in the millions show whole: their chip widens; a shorter
      // total keeps the standard chip.
      for (const char* total : {"2350401", "380000", "1970401"}) {
        GtkWidget* label = gtk_tests::findLabel(w.window(), total);
        ASSERT_TRUE(label) << total;
        // A label keeps its full text even when it is drawn with an ellipsis, so finding it
        // doesn't prove that it can be read. The Pango layout tells whether the drawn text was
        // cut.
        EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(label)))) << total;
      }
      EXPECT_TRUE(gtk_tests::unseenContent(w.window()).empty());
    });
    shoot("/accounting/trial-balance", dark, "trial_balance", "1000 Cash");
    // The ready text joins the date and entry number of the first ledger row; the second row has
    // no number to join.
    shoot("/accounting/general-ledger", dark, "general_ledger", "2026-01-05 · JE-0001");
    shoot("/accounting/cash-flow", dark, "cash_flow", "Note");
    // This label stands for the row whose category is null in the fake report, so the shot also
    // depends on that fallback.
    shoot("/accounting/sales-by-category", dark, "sales_by_category", "Uncategorized");
    shoot("/accounting/tax-summary", dark, "tax_summary", "VAT — Value added tax");
  }
}

}  // namespace
}  // namespace hub::accounting
