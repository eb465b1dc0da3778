/*
 * Opens accounting and invoicing pages in a real GTK window, once in the light theme and once in
 * the dark, and takes a named screenshot of each. SetUp fills the fake books first; each shot then
 * opens a location and is given a label that marks the page as ready. An optional action types
 * into the journal editor or opens a dialog. Both feature route tables are joined for each shot,
 * and the fake data is shared by the shots of a test.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/accounting/accounting_routes.h"
#include "features/invoicing/invoicing_routes.h"
#include "tests/accounting/accounting_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::accounting {
namespace {

using namespace engine;
using testing::json;

class AccountingGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    books.serve(app.server);
    books.taxCodes = json::array({{{"code", "VAT"}, {"name", "Value added tax"}, {"rate_percent", 16.5}},
                                  {{"code", "EX"}, {"name", "Exempt"}, {"rate_percent", 0}}});
    books.entries = json::array({
        {{"entry_number", "JE-0001"}, {"entry_date", "2026-01-05"}, {"memo", "Egg sales"}, {"status", "posted"}},
        {{"entry_number", "JE-0002"}, {"entry_date", "2026-01-06"}, {"memo", "Feed"}, {"status", "draft"}},
        {{"entry_number", "JE-0003"}, {"entry_date", "2026-01-07"}, {"memo", "Reversed"}, {"status", "void"}},
    });
    // INV-0008 leaves out the contact, the balance due and the fulfillment, so the list is also
    // drawn from a record with those keys missing.
    books.invoices = json::array({
        {{"id", 7},
         {"invoice_number", "INV-0007"},
         {"contact_name", "Chikondi Banda"},
         {"total", 1500},
         {"balance_due", 500},
         {"issue_date", "2026-01-05"},
         {"status", "sent"},
         {"fulfillment", {{"state", "awaiting_pickup"}}}},
        {{"id", 8}, {"invoice_number", "INV-0008"}, {"total", 820.5}, {"issue_date", "2026-01-09"}, {"status", "paid"}},
    });
    books.openBills = 2;
  }

  testsupport::AppHarness app{"farmer"};
  testing::Books books;

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    auto routes = accountingRoutes();
    for (auto& row : invoicing::invoicingRoutes()) routes.push_back(row);
    gtk_tests::shootRoute(app, routes, location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }
};

// The editor's entries in order: memo, then debit, credit and description
// of each line.
void typeAmounts(gtk_tests::Window& w, const char* debit, const char* credit) {
  // Widgets are picked by position: 0 is the memo, 1 to 3 belong to the first line and 4 to 6 to
  // the second, so 5 is the second line's credit. A field added to the form before these shifts
  // the indexes.
  auto entries = gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
  // One memo and two lines of three fields make 7. A failed assertion leaves only this helper; its
  // caller goes on.
  ASSERT_GE(entries.size(), 7u);
  gtk_entry_set_text(GTK_ENTRY(entries[0]), "Egg sale, January");
  gtk_entry_set_text(GTK_ENTRY(entries[1]), debit);
  gtk_entry_set_text(GTK_ENTRY(entries[5]), credit);
  // The form has to take in the new amounts and lay itself out before the scroll range below is
  // read.
  for (int i = 0; i < 10; ++i) w.settle();
  // The totals card stands at the end of the form.
  for (GtkWidget* scroller :
       gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_SCROLLED_WINDOW(g); })) {
    GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    // GTK clamps the value to upper minus the page size, so passing upper lands exactly at the
    // end.
    gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
  }
  for (int i = 0; i < 5; ++i) w.settle();
}

TEST_F(AccountingGtk, TheBooksInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/accounting", dark, "accounting_home", "Your books");
    shoot("/accounting/chart", dark, "chart_of_accounts", "1000 — Cash");
    shoot("/accounting/journal", dark, "journal_entries", "JE-0001");
    shoot("/accounting/invoices", dark, "invoices", "INV-0007");
    // Debit 100 against credit 100 gives the balanced state; the next shot enters 100 against 60,
    // which leaves 40 uncovered.
    shoot("/accounting/journal/new", dark, "journal_editor_balanced", "New journal entry",
          [](gtk_tests::Window& w) { typeAmounts(w, "100", "100"); });
    shoot("/accounting/journal/new", dark, "journal_editor_unbalanced", "New journal entry",
          [](gtk_tests::Window& w) { typeAmounts(w, "100", "60"); });
    shoot("/accounting/tax-codes", dark, "tax_codes", "VAT — Value added tax");
    shoot("/accounting/tax-codes", dark, "tax_code_dialog", "VAT — Value added tax", [](gtk_tests::Window& w) {
      // The button is found by its tooltip. GTK returns a newly allocated copy of that text, so
      // the comparison is made before the copy is freed.
      GtkWidget* add = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
        gchar* tip = gtk_widget_get_tooltip_text(g);
        const bool match = GTK_IS_BUTTON(g) && tip && std::string(tip) == "Add tax code";
        g_free(tip);
        return match;
      });
      ASSERT_TRUE(add);
      gtk_button_clicked(GTK_BUTTON(add));
      gtk_tests::waitForLabel(w, "New tax code");
    });
  }
}

}  // namespace
}  // namespace hub::accounting
