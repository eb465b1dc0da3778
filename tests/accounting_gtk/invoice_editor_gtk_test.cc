// The invoice editor in a real window, light and dark, at 1280 × 720 and
// 800 × 600: a new invoice with two lines and tax, a quote for a lead, a
// paid invoice (read-only) and the customer picker.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "features/invoicing/invoicing_routes.h"
#include "tests/accounting/invoice_store.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::invoicing {
namespace {

using accounting::testing::json;

// The fixture holds one app, its fake accounting back end and a fixed set of farms, contacts, a
// lead and a paid invoice. The ids tie the test's locations to these records: `lead_id=5` is the
// lead and `/42/edit` the invoice, so changing an id here means changing the location too.
class InvoiceEditorGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    books.serve(app.server);
    // The store keeps a pointer to the codes in `books`, not a list of its own, so the codes
    // assigned two lines below still reach it.
    store.taxCodes = &books.taxCodes;
    store.serve(app.server);
    books.taxCodes = json::array({{{"code", "VAT"}, {"name", "Value added tax"}, {"rate_percent", 16.5}}});
    books.settings = {
        {"payment_profile",
         {{"accept_cash", true},
          {"banks",
           {{{"bank_name", "National Bank"}, {"account_name", "Dedza Layers"}, {"account_number", "1002003"}}}},
          {"mobile_money",
           {{{"provider", "Airtel Money"}, {"account_name", "Dedza Layers"}, {"phone", "0888 112 233"}}}}}}};
    store.farms = json::array({{{"id", 3}, {"name", "Dedza Layers"}}, {{"id", 4}, {"name", "Hill farm"}}});
    store.contacts = json::array(
        {{{"id", 7}, {"name", "Agro Mart Lilongwe"}, {"email", "orders@agromart.mw"}},
         {{"id", 8}, {"name", "Bongani Phiri"}, {"phone", "0999 123 456"}},
         {{"id", 9}, {"name", "Chikondi Banda"}, {"email", "chikondi@farm.mw"}, {"phone", "0884 000 111"}}});
    store.leads = json::array({{{"id", 5},
                                {"name", "Chikondi Poultry"},
                                {"products_interest", "Layers, point of lay"},
                                {"estimated_value_mwk", 150000},
                                {"notes", "Wants 200 birds before March"}}});
    // The paid invoice refers to records set up above: contact 7, farm 3, tax code "VAT" and the
    // bank named in the payment profile. Only the first line carries a tax code.
    store.add({{"id", 42},
               {"invoice_number", "INV-0042"},
               {"document_type", "invoice"},
               {"status", "paid"},
               {"contact_id", 7},
               {"farm_id", 3},
               {"issue_date", "2026-12-01"},
               {"due_date", "2026-12-15"},
               {"payment_method_keys", {"bank:0"}},
               {"payment_instructions", "Bank transfer - National Bank"},
               {"lines",
                {{{"description", "Eggs, tray of 30"}, {"quantity", 10}, {"unit_price", 4500}, {"tax_code", "VAT"}},
                 {{"description", "Layer mash, 50 kg"}, {"quantity", 2}, {"unit_price", 38000}}}}});
  }

  // Members are built in this order and destroyed in reverse. `store` is built from
  // `books.invoices`, so `books` has to stay above it.
  testsupport::AppHarness app{"farmer"};
  accounting::testing::Books books;
  accounting::testing::InvoiceStore store{books.invoices};

  // `ready` is the text that marks the page as loaded, and `act`, when given, brings the page into
  // the state to be shown. An empty `act` leaves the page as it opened.
  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    gtk_tests::shootRoute(app, invoicingRoutes(), location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }
};

// A fixed ten rounds, so that work started by one round, such as a new layout after a rebuild,
// gets later rounds to finish. It waits for no particular content; use `waitForLabel` where a
// certain text has to be there.
void settleEditor(gtk_tests::Window& w) {
  for (int i = 0; i < 10; ++i) w.settle();
}

// Scrolls the form so that the label `text` stands near the top.
void scrollTo(gtk_tests::Window& w, const std::string& text) {
  GtkWidget* label = gtk_tests::findLabel(w.window(), text);
  // ASSERT_ macros return from this helper only, which is why it returns void; the caller carries
  // on after a failure.
  ASSERT_TRUE(label) << text;
  GtkWidget* scroller = gtk_widget_get_ancestor(label, GTK_TYPE_SCROLLED_WINDOW);
  ASSERT_TRUE(scroller);
  GtkWidget* content = gtk_bin_get_child(GTK_BIN(scroller));
  int x = 0, y = 0;
  ASSERT_TRUE(gtk_widget_translate_coordinates(label, content, 0, 0, &x, &y));
  GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
  // Leaves 24 pixels above the label and never asks for less than the top: a label at 300 scrolls
  // to 276, one at 10 to 0. GTK itself caps the value at the last full page.
  gtk_adjustment_set_value(a, std::max(0, y - 24));
  settleEditor(w);
}

// A second line, then the figures of both: the entries in order are the
// reference, and per line its description, quantity, unit price and
// discount; the tax drop-downs follow the farm and template ones.
void fillTwoLines(gtk_tests::Window& w) {
  ASSERT_TRUE(gtk_tests::pressAccessibly(gtk_tests::findPushButton(w.window(), "Add line")));
  settleEditor(w);
  auto entries = gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
  // One reference entry plus four entries for each of the two lines makes nine. The check comes
  // before the loop, which indexes the entries without looking at the size.
  ASSERT_GE(entries.size(), 9u);
  // The order must match the order of the entries in the window: a new entry in the form before or
  // between these shifts every later text into the wrong field.
  const char* texts[] = {"PO-17", "Eggs, tray of 30", "10", "4500", "0", "Layer mash, 50 kg", "2", "38000", "5"};
  for (int i = 0; i < 9; ++i) gtk_entry_set_text(GTK_ENTRY(entries[i]), texts[i]);
  settleEditor(w);
  // The first line's tax: its drop-down opens the menu of codes.
  GtkWidget* tax = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
    // Unmapped buttons are passed over, since a click is meant for a drop-down that is on screen.
    // The accessible name is compared because it may be null, and a null one must not reach
    // std::string.
    if (!GTK_IS_BUTTON(g) || !gtk_widget_get_mapped(g)) return false;
    const char* name = atk_object_get_name(gtk_widget_get_accessible(g));
    return name && std::string(name) == "Tax code";
  });
  ASSERT_TRUE(tax);
  gtk_button_clicked(GTK_BUTTON(tax));
  settleEditor(w);
  gtk_tests::waitForLabel(w, "VAT (16.5%)");
  // The label is only the text inside the menu item; the button around it takes the click. The
  // wait before this line makes sure the label exists.
  GtkWidget* item = gtk_widget_get_ancestor(gtk_tests::findLabel(w.window(), "VAT (16.5%)"), GTK_TYPE_BUTTON);
  ASSERT_TRUE(item);
  gtk_button_clicked(GTK_BUTTON(item));
  settleEditor(w);
  // The total proves that the entries, the tax and the discount all arrived. Line one is 10 × 4500
  // = 45000 plus 16.5% tax of 7425, so 52425; line two is 2 × 38000 = 76000 less 5%, so 72200.
  // Together they give 124625.
  gtk_tests::waitForLabel(w, "124625.00 MWK");
  scrollTo(w, "Line items");
}

void openPicker(gtk_tests::Window& w) {
  // The customer card: the tile round its title.
  GtkWidget* card = gtk_tests::findLabel(w.window(), "Select customer");
  // Climbs from the title to the first ancestor with the list item role. Without such an ancestor
  // the loop ends on null, which the next check reports.
  while (card && atk_object_get_role(gtk_widget_get_accessible(card)) != ATK_ROLE_LIST_ITEM)
    card = gtk_widget_get_parent(card);
  ASSERT_TRUE(card);
  ASSERT_TRUE(gtk_tests::pressAccessibly(card));
  settleEditor(w);
  // This contact comes from the store, so the picture is not taken before the picker has its list.
  gtk_tests::waitForLabel(w, "Chikondi Banda");
}

TEST_F(InvoiceEditorGtk, TheEditorInBothThemes) {
  // Only the paid invoice and the two-line form are scrolled to the line items; the quote is shown
  // as it opens. The picker runs on a newly opened form of its own, not on the one with two lines.
  for (bool dark : {false, true}) {
    shoot("/accounting/invoices/new", dark, "invoice_editor_two_lines", "Line items", fillTwoLines);
    shoot("/accounting/invoices/new?lead_id=5", dark, "invoice_editor_lead_quote", "Creating quote for lead");
    shoot("/accounting/invoices/42/edit", dark, "invoice_editor_paid", "INV-0042",
          [](gtk_tests::Window& w) { scrollTo(w, "Line items"); });
    shoot("/accounting/invoices/new", dark, "invoice_editor_picker", "Select customer", openPicker);
  }
}

}  // namespace
}  // namespace hub::invoicing
