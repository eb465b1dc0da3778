// Checkout's pickup locations in a real window: the buyer chooses among them
// and the order goes with the one chosen.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/marketplace_fixture.h"
#include "tests/marketplace/marketplace_rows.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace {

using nlohmann::json;

// Compares the accessible name, since a radio button's visible text may sit in a child label
// rather than on the button itself. The mapped check passes over radios that are not currently
// shown. The caller must test the result before using it.
GtkWidget* radioNamed(GtkWidget* root, const std::string& name) {
  return gtk_tests::findWidget(root, [&](GtkWidget* x) {
    return GTK_IS_RADIO_BUTTON(x) && gtk_widget_get_mapped(x) &&
           name == atk_object_get_name(gtk_widget_get_accessible(x));
  });
}

// The options a screen reader hears as checked.
std::vector<std::string> checkedOptions(GtkWidget* root) {
  std::vector<std::string> on;
  for (GtkWidget* radio :
       gtk_tests::findWidgets(root, [](GtkWidget* x) { return GTK_IS_RADIO_BUTTON(x) && gtk_widget_get_mapped(x); })) {
    AtkObject* a = gtk_widget_get_accessible(radio);
    // The state set comes back with a reference of its own, which has to be dropped once the state
    // is read, or each call would leak one for each radio.
    AtkStateSet* states = atk_object_ref_state_set(a);
    if (atk_state_set_contains_state(states, ATK_STATE_CHECKED)) on.push_back(atk_object_get_name(a));
    g_object_unref(states);
  }
  return on;
}

// Waiting for `next`, a label of the step that follows, is what proves that the press took effect.
// An ASSERT here leaves this helper alone, so after a failed press the test body still runs on.
void press(gtk_tests::Window& w, const std::string& button, const std::string& next) {
  GtkWidget* b = gtk_tests::findPushButton(w.window(), button);
  ASSERT_TRUE(b) << button;
  ASSERT_TRUE(gtk_tests::pressAccessibly(b)) << button;
  gtk_tests::waitForLabel(w, next);
  for (int i = 0; i < 3; ++i) w.settle();
}

TEST(CheckoutPickupGtk, TheBuyerChoosesAPickupLocationAndTheOrderGoesWithIt) {
  testsupport::AppHarness app{"customer"};
  hub::marketplace::testing::MarketplaceBackend backend{app};
  app.useRealClock();
  backend.signInAs(5, "customer");
  // Three places, so that the two picked later both differ from the first, which is checked at the
  // start.
  backend.pickupLocations = {{{"id", 31}, {"label", "Farm gate"}, {"address", "Dedza road, km 12"}},
                             {{"id", 32}, {"label", "Market stall 14"}, {"address", "Dedza central market"}},
                             {{"id", 33}, {"label", "Feed depot"}, {"address", "Mua junction"}}};
  // Carts are keyed by user id, so 5 has to match the id signed in above.
  backend.carts[5] = {{{"product_id", 8},
                       {"product_name", "Tray of large eggs"},
                       {"image_url", nullptr},
                       {"price_per_unit", 4500},
                       {"unit", "tray"},
                       {"quantity", 2},
                       {"seller_id", 7},
                       {"seller_name", "Green Valley Farm"},
                       {"min_order_quantity", 1}}};
  platform::Router router(
      {.routes = hub::marketplace::testing::marketplaceRows(), .initialLocation = "/marketplace/checkout"});
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(app.container(), hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                      engine::make<platform::RouterView>(router))));
  gtk_tests::waitForLabel(w, "Order total");
  press(w, "Continue", "Farm gate");
  // Comparing the whole list checks two things at once: the expected option is checked and no
  // other shown option is.
  EXPECT_EQ(checkedOptions(w.window()), std::vector<std::string>{"Farm gate"});  // the first, until one is chosen

  // The second pick starts from a choice that is not the default, so it shows that an earlier
  // choice is cleared too. The order matters: the last one picked, Feed depot, is the one the
  // order is tested for.
  for (const char* option : {"Market stall 14", "Feed depot"}) {
    SCOPED_TRACE(option);
    GtkWidget* radio = radioNamed(w.window(), option);
    ASSERT_TRUE(radio);
    // Emits the button's clicked signal directly, which toggles the radio without any pointer
    // event.
    gtk_button_clicked(GTK_BUTTON(radio));
    for (int i = 0; i < 3; ++i) w.settle();
    EXPECT_EQ(checkedOptions(w.window()), std::vector<std::string>{option});
  }
  w.expectEverythingReachable("checkout_pickup_chosen");

  press(w, "Continue", "Pay the farmer directly");
  press(w, "Place order", "Order(s) placed successfully!");
  auto posted = app.sent("POST", "/orders/");
  // The cart holds one line from one seller, so a single order is expected.
  ASSERT_EQ(posted.size(), 1u);
  // 33 is the id of Feed depot; 31 would mean that the default was sent and 32 that the first pick
  // stuck.
  EXPECT_EQ(posted[0].json()["pickup_location_id"], 33);
  // Takes the page down while the router, the back end and the app it works with are still alive.
  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

}  // namespace
