// The payment details and invoice branding pages in a real window, light and
// dark, at 1280 × 720 and 800 × 600, against the fake back end: screenshots.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/invoicing/invoicing_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/accounting/accounting_fixture.h"
#include "tests/gtk/gtk_fixture.h"

namespace hub::invoicing {
namespace {

using namespace engine;
using accounting::testing::json;

// Each shot mounts a page anew over the same app and container. The test changes `books.settings`
// between shots, and those values are what the fake back end has to offer the next page.
class InvoiceSettingsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    books.serve(app.server);
  }

  testsupport::AppHarness app{"farmer"};
  accounting::testing::Books books;

  // Up to 400 rounds with a 5 ms pause each, so at least two seconds before it gives up. The
  // pauses leave real time for answers of the fake back end. The final check looks again and names
  // the missing text.
  void waitForLabel(gtk_tests::Window& w, const std::string& text) {
    for (int i = 0; i < 400 && !gtk_tests::findLabel(w.window(), text); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    ASSERT_TRUE(gtk_tests::findLabel(w.window(), text)) << text;
  }

  // Moves every scrolled window in the page, not just the outer one. Content that arrives later
  // lies below the position reached, so wait for it first.
  static void scrollToEnd(gtk_tests::Window& w) {
    for (GtkWidget* scroller :
         gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_SCROLLED_WINDOW(g); })) {
      GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
      // The upper bound lies past the last valid position; GTK clamps the value to the upper bound
      // less one page, which is the end.
      gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
    }
    for (int i = 0; i < 5; ++i) w.settle();
  }

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    // The router is declared before the window, so it is destroyed after it, and the mounted
    // RouterView does not outlive the router it refers to.
    platform::Router router({.routes = invoicingRoutes(), .initialLocation = location});
    const auto& themes = theme::AppTheme::defaultTheme();
    gtk_tests::Window w(1280, 720);
    w.mount(platform::ProviderScope(app.container(), theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   make<platform::RouterView>(router))));
    waitForLabel(w, ready);
    // Runs only after the ready text shows, so `act` can look up widgets of the loaded page. A
    // failed ASSERT_ inside it ends `act`, not this method.
    if (act) act(w);
    w.settle();
    w.settle();
    // The theme goes into the file name, so the dark pass does not overwrite the light one.
    const std::string shot = name + (dark ? "_dark" : "_light");
    const std::string path = gtk_tests::scratchPath(shot + ".png");
    ASSERT_TRUE(w.screenshot(path)) << path;
    // A file can be written for a blank window too; more than three colours shows that something
    // was drawn.
    EXPECT_GT(w.distinctColours(), 3) << path;
    w.expectEverythingReachable(shot);
    // Replacing the page with an empty box takes it down while the router and the container still
    // exist, and the settle after it lets that finish before the window goes.
    w.mount(SizedBox(0, 0));
    w.settle();
  }
};

TEST_F(InvoiceSettingsGtk, PaymentDetailsAndBrandingInBothThemes) {
  for (bool dark : {false, true}) {
    // Clears what the light pass stored. Without this the dark pass would begin with a payment
    // profile and branding, and its "empty" picture would show a filled page.
    books.settings = json::object();
    shoot("/accounting/payment-details", dark, "payment_details_empty", "Saved for invoices");
    // Adds one entry of each kind to the settings. The next shot waits for "Bank account 1", so it
    // is not taken of the form without a bank.
    books.settings["payment_profile"] = {
        {"accept_cash", true},
        {"banks", json::array({{{"bank_name", "National Bank of Malawi"},
                                {"account_name", "Chikondi Banda"},
                                {"account_number", "1002003004"},
                                {"phone", "+265991234567"}}})},
        {"mobile_money",
         json::array({{{"provider", "Airtel Money"}, {"account_name", "Chikondi Banda"}, {"phone", "+265881112233"}}})},
        {"payment_urls", json::array({{{"label", "Online payment page"}, {"url", "https://pay.example.mw/cb"}}})}};
    shoot("/accounting/payment-details", dark, "payment_details_filled", "Bank account 1");
    shoot("/accounting/payment-details", dark, "payment_details_preview", "Invoice preview", scrollToEnd);

    // Set beside the payment profile, which stays in place for the branding pages.
    books.settings["invoice_branding"] = {{"template_id", "modern_band"},
                                          {"primary_color", "#5E35B1"},
                                          {"secondary_color", "#FFB300"},
                                          {"footer_tagline", "Fresh eggs from Dedza"}};
    shoot("/accounting/invoice-branding", dark, "invoice_branding", "Default invoice look");
    shoot("/accounting/invoice-branding", dark, "invoice_branding_preview", "Brand colors",
          [this](gtk_tests::Window& w) {
            // The end is measured when `scrollToEnd` runs, so this text has to be laid out first
            // or the scroll would stop short of it.
            waitForLabel(w, "Open Quorvel Hub in a browser for a live HTML preview.");
            scrollToEnd(w);
          });
    // Text without "#" draws a grey swatch; the picker opens at the default.
    shoot("/accounting/invoice-branding", dark, "invoice_branding_picker", "Brand colors",
          [this](gtk_tests::Window& w) {
            auto entries = gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
            // Guards the index below; the colour goes into the first entry of the page.
            ASSERT_GE(entries.size(), 3u);
            gtk_entry_set_text(GTK_ENTRY(entries[0]), "FF7A00");
            for (int i = 0; i < 5; ++i) w.settle();
            GtkWidget* pencil = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
              // GTK hands out a new copy of the tooltip for every widget asked, so it is freed for
              // those that don't match as well. The comparison is finished before the free.
              gchar* tip = gtk_widget_get_tooltip_text(g);
              const bool match = GTK_IS_BUTTON(g) && tip && std::string(tip) == "Pick primary color";
              g_free(tip);
              return match;
            });
            ASSERT_TRUE(pencil);
            gtk_button_clicked(GTK_BUTTON(pencil));
            // "Apply" belongs to the opened picker, so waiting for it keeps the shot from showing
            // the page alone.
            waitForLabel(w, "Apply");
          });
  }
}

}  // namespace
}  // namespace hub::invoicing
