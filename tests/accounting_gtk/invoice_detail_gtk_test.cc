// The invoice detail (open with payments, paid, quote, void), its payment
// dialog, the public invoice page and the contact pages in a real window,
// light and dark, at 1280 × 720 and 800 × 600: screenshots.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/embed/method_channel.h"
#include "features/accounting/accounting_routes.h"
#include "features/invoicing/invoicing_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/accounting/invoice_store.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace hub::invoicing {
namespace {

using namespace engine;
using accounting::testing::json;

// Serves a set of invoices, one for each state of the detail page, from a store that works beside
// the fake books. It opens its own windows through shoot, and the double-click test builds one by
// hand because it needs real pointer input.
class InvoiceDetailGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    books.serve(app.server);
    store.serve(app.server);
    // Line totals follow from their parts: 10 × 4500 = 45000, and 2 × 38000 less the fixed
    // discount of 1000 = 75000. Together they make the subtotal of 120000.
    const json lines = json::array(
        {{{"description", "Eggs, tray of 30"}, {"quantity", 10}, {"unit_price", 4500}, {"line_total", 45000}},
         {{"description", "Layer mash, 50 kg"},
          {"quantity", 2},
          {"unit_price", 38000},
          {"discount_type", "fixed"},
          {"discount_value", 1000},
          {"line_total", 75000}}});
    const json base = {{"contact_name", "Agro Mart Lilongwe"},
                       {"issue_date", "2026-12-01"},
                       {"due_date", "2026-12-31"},
                       {"subtotal", 120000},
                       {"tax_total", 0},
                       {"total", 120000},
                       {"lines", lines},
                       {"farm_name", "Dedza Layers"},
                       {"notes", "Thank you for your order."}};
    // Each record starts as a copy of the base, and update replaces or adds top-level keys only,
    // so a nested value has to be given whole.
    json open = base;
    // The partial payment adds up: 50000.5 paid and 69999.5 due make 120000. The cash method has
    // neither title nor fields, which covers a payment method that is only a kind.
    open.update(
        {{"id", 1},
         {"invoice_number", "INV-0001"},
         {"document_type", "invoice"},
         {"status", "partial"},
         {"amount_paid", 50000.5},
         {"balance_due", 69999.5},
         {"reference", "PO-17"},
         {"payments",
          json::array({{{"amount", 50000.5}, {"payment_method", "mobile_money"}, {"paid_at", "2026-12-05"}}})},
         {"payment_methods", json::array({{{"kind", "bank"},
                                           {"title", "National Bank"},
                                           {"fields", json::array({{{"label", "Account"}, {"value", "1002003004"}},
                                                                   {{"label", "Branch"}, {"value", "Lilongwe"}}})}},
                                          {{"kind", "mobile"},
                                           {"title", "Airtel Money"},
                                           {"fields", json::array({{{"label", "Phone"}, {"value", "+265881112233"}}})}},
                                          {{"kind", "cash"}}})}});
    // Has no document type and no payments list, so the paid page is drawn without those keys.
    json paid = base;
    paid.update(
        {{"id", 2}, {"invoice_number", "INV-0002"}, {"status", "paid"}, {"amount_paid", 120000}, {"balance_due", 0}});
    json quote = base;
    quote.update({{"id", 3}, {"invoice_number", "Q-0003"}, {"document_type", "quote"}, {"status", "sent"}});
    json voided = base;
    voided.update({{"id", 4}, {"invoice_number", "INV-0004"}, {"status", "void"}});
    for (auto* record : {&open, &paid, &quote, &voided}) store.add(*record);
    store.contacts = json::array(
        {{{"id", 7}, {"contact_type", "customer"}, {"name", "Agro Mart Lilongwe"}, {"email", "orders@agromart.mw"}},
         {{"id", 8}, {"contact_type", "vendor"}, {"name", "Feed Masters"}, {"phone", "+265999000111"}}});
    // Ties the first invoice to contact 7, the customer whose statement page is opened below.
    books.invoices[0]["contact_id"] = 7;
  }

  testsupport::AppHarness app{"farmer"};
  accounting::testing::Books books;
  // Declared after books because its initializer uses the invoices held there; it is also
  // destroyed before them.
  accounting::testing::InvoiceStore store{books.invoices};
  // Answers true to each call on the launcher channel, whatever the method, so opening a link
  // counts as a success without a real browser. As a member it stays registered for the whole
  // test.
  engine::Messenger::ScopedHandler launcher{"quorvel_hub/url_launcher",
                                            [](engine::MethodCall) -> engine::Task<nlohmann::json> { co_return true; }};

  void waitForLabel(gtk_tests::Window& w, const std::string& text) {
    // Polls up to 400 times with 5 ms of sleep, so it gives up after about 2 seconds plus the time
    // spent on frames. It stops as soon as the label appears.
    for (int i = 0; i < 400 && !gtk_tests::findLabel(w.window(), text); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    ASSERT_TRUE(gtk_tests::findLabel(w.window(), text)) << text;
  }

  static void click(gtk_tests::Window& w, const std::string& label) {
    GtkWidget* text = gtk_tests::findLabel(w.window(), label);
    ASSERT_TRUE(text) << label;
    // The label is only the text inside the button, so the search climbs to the enclosing button.
    // Emitting its clicked signal involves no pointer, and therefore no double-click timing.
    GtkWidget* button = gtk_widget_get_ancestor(text, GTK_TYPE_BUTTON);
    ASSERT_TRUE(button) << label;
    gtk_button_clicked(GTK_BUTTON(button));
    for (int i = 0; i < 5; ++i) w.settle();
  }

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    // Three tables are joined, since the public invoice page has its own routes apart from the
    // signed-in ones.
    auto routes = accounting::accountingRoutes();
    for (auto& row : invoicingRoutes()) routes.push_back(row);
    for (auto& row : publicInvoiceRoutes()) routes.push_back(row);
    // Created before the window, so it is destroyed after it and the mounted view never outlives
    // its router.
    platform::Router router({.routes = routes, .initialLocation = location});
    const auto& themes = theme::AppTheme::defaultTheme();
    gtk_tests::Window w(1280, 720);
    w.mount(platform::ProviderScope(app.container(), theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   make<platform::RouterView>(router))));
    waitForLabel(w, ready);
    // The action runs only once the ready label has been awaited; the frames after it let its
    // result be drawn before the picture is taken.
    if (act) act(w);
    w.settle();
    w.settle();
    const std::string shot = name + (dark ? "_dark" : "_light");
    ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath(shot + ".png")));
    // A blank or failed page would have hardly any colours, so more than 3 is a cheap sign that
    // something was drawn.
    EXPECT_GT(w.distinctColours(), 3) << shot;
    // The small screenshot is taken only when the window really changed size; otherwise it is
    // skipped without failing the test.
    if (w.resize(800, 600)) {
      for (int i = 0; i < 5; ++i) w.settle();
      ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath(shot + "_800.png")));
    }
    // Checked only on pages left as they opened, not after an action such as opening a dialog.
    // When the resize worked, this runs at 800 × 600, the tighter of the two layouts.
    if (!act) w.expectEverythingReachable(shot);
    // Replaces the page with an empty box, so its widgets are taken down while the router and the
    // window still exist.
    w.mount(SizedBox(0, 0));
    w.settle();
  }
};

TEST_F(InvoiceDetailGtk, DetailDialogPublicPageAndContactsInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/accounting/invoices/1", dark, "invoice_open", "Payments received");
    shoot("/accounting/invoices/2", dark, "invoice_paid", "Paid in full");
    shoot("/accounting/invoices/3", dark, "invoice_quote", "Promote to invoice");
    shoot("/accounting/invoices/4", dark, "invoice_void", "Line items");
    // The same text is the ready sign and the button to click, so the button is known to be there
    // when the action starts.
    shoot("/accounting/invoices/1", dark, "invoice_payment_dialog", "Record payment received",
          [](gtk_tests::Window& w) { click(w, "Record payment received"); });
    // The ready text reports that the invoice was opened in a browser, which here rests on the
    // launcher handler's reply of true.
    shoot("/invoices/tok-1", dark, "public_invoice", "Invoice opened in your browser.");
    shoot("/accounting/contacts", dark, "accounting_contacts", "Feed Masters");
    shoot("/accounting/contacts/7/statement", dark, "contact_statement", "Open balance");
    shoot("/accounting/ar/aging", dark, "ar_aging", "90+ days");
  }
}

// A double click on "Record payment received": the first click opens the
// dialog, the second lands on its new barrier and must not close it. A
// click there once the double-click time has passed does close it.
TEST_F(InvoiceDetailGtk, ADoubleClickThatOpensThePaymentDialogLeavesItOpen) {
  GtkSettings* settings = gtk_settings_get_default();
  int before = 0;
  // The setting belongs to the whole process, so its old value is kept to be put back at the end
  // for later tests.
  g_object_get(settings, "gtk-double-click-time", &before, nullptr);
  g_object_set(settings, "gtk-double-click-time", 1500, nullptr);  // room for a loaded test machine
  // A short open invoice: its button shows without scrolling.
  store.add({{"id", 5},
             {"invoice_number", "INV-0005"},
             {"document_type", "invoice"},
             {"status", "sent"},
             {"contact_name", "Agro Mart Lilongwe"},
             {"issue_date", "2026-12-01"},
             {"total", 4500},
             {"lines",
              json::array({{{"description", "Eggs"}, {"quantity", 1}, {"unit_price", 4500}, {"line_total", 4500}}})}});
  {
    // The inner block ends the window, pointer and router before the double-click time is set
    // back.
    auto routes = accounting::accountingRoutes();
    for (auto& row : invoicingRoutes()) routes.push_back(row);
    platform::Router router({.routes = routes, .initialLocation = "/accounting/invoices/5"});
    gtk_tests::Window w(1280, 720);
    w.mount(platform::ProviderScope(app.container(), theme::themed(theme::AppTheme::defaultTheme().lightTheme,
                                                                   make<platform::RouterView>(router))));
    waitForLabel(w, "Record payment received");
    // The press needs the button itself as its target, so the ancestor is looked up from the
    // label.
    GtkWidget* button = gtk_tests::labelAncestor(w.window(), "Record payment received", GTK_TYPE_BUTTON);
    ASSERT_TRUE(button);
    gtk_tests::Pointer pointer(w.window());
    // A real press and release is used because the time and place of the two clicks are what this
    // test is about; a clicked signal would carry neither.
    pointer.press(button);
    pointer.release();
    waitForLabel(w, "Amount (MWK)");
    // Monotonic time in microseconds, which changes to the wall clock can't disturb. Both time
    // checks below are measured from here.
    const gint64 opened = g_get_monotonic_time();
    ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath("payment_dialog_double_click.png")));
    // The second click, at the same place: now on the barrier.
    GtkWidget* barrier = GtkRenderer::widgetOf(*gtk_tests::primitivesOf(w, PrimitiveKind::ModalRoute).at(0));
    int x = 0, y = 0;
    // The pointer's position is relative to the window, while a press takes coordinates relative
    // to its target, so the point is converted to hit the same spot on screen.
    gtk_widget_translate_coordinates(w.window(), barrier, int(pointer.x()), int(pointer.y()), &x, &y);
    // The point must lie inside the barrier, from 0 up to but not including its width and height;
    // otherwise the click would miss it and the checks below would prove nothing.
    ASSERT_TRUE(x >= 0 && y >= 0 && x < gtk_widget_get_allocated_width(barrier) &&
                y < gtk_widget_get_allocated_height(barrier))
        << "the button is scrolled out of the window: " << x << ", " << y;
    pointer.press(barrier, x, y);
    pointer.release();
    for (int i = 0; i < 5; ++i) w.settle();
    // 1'500'000 µs equals the 1500 ms set above. Beyond that the second click would count as a
    // separate one and could rightly close the dialog, so a slow run is reported as such.
    ASSERT_LT(g_get_monotonic_time() - opened, 1'500'000) << "the machine was too slow to click twice in time";
    EXPECT_TRUE(gtk_tests::findLabel(w.window(), "Amount (MWK)")) << "the second click closed the dialog";
    // The second click must not reach the form either: no payment request may have been sent.
    EXPECT_EQ(app.requestsTo("PUT", "/accounting/invoices/5/record-payment"), 0u);

    // Waits until 1.6 seconds after the dialog was seen, 0.1 beyond the double-click time, and
    // keeps the window running meanwhile. The next press then stands alone.
    while (g_get_monotonic_time() - opened < 1'600'000) {
      w.settle();
      g_usleep(20'000);
    }
    // Same place and same target as before, so elapsed time is what separates this click from the
    // one that left the dialog open.
    pointer.press(barrier, x, y);
    pointer.release();
    for (int i = 0; i < 5; ++i) w.settle();
    EXPECT_FALSE(gtk_tests::findLabel(w.window(), "Amount (MWK)")) << "a later click outside keeps the dialog";
    w.mount(SizedBox(0, 0));
    w.settle();
  }
  g_object_set(settings, "gtk-double-click-time", before, nullptr);
}

}  // namespace
}  // namespace hub::invoicing
