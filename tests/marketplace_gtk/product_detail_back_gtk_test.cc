// The way back from the product detail in a real window: its toolbar's back
// button at the top left, the actions at the right, and Alt+Left and the
// mouse's back button pressing it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"
#include "tests/marketplace/marketplace_fixture.h"
#include "tests/marketplace/marketplace_rows.h"

namespace {

constexpr const char* kDetail = "/marketplace/products/8";

// Where `widget` lies in the window.
GdkRectangle boxIn(GtkWidget* window, GtkWidget* widget) {
  // The origin starts at 0, 0 and is then overwritten with the widget's top left corner in window
  // coordinates; the size is the allocated one.
  GdkRectangle r{0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
  gtk_widget_translate_coordinates(widget, window, 0, 0, &r.x, &r.y);
  return r;
}

class ProductDetailBackGtk : public ::testing::Test {
 protected:
  // The product has to be in place before the test mounts a page, since id 8 is the one that the
  // detail route names.
  ProductDetailBackGtk() {
    app.useRealClock();
    backend.products = {{{"id", 8},
                         {"name", "Tray of large eggs"},
                         {"price_per_unit", 1500.0},
                         {"unit", "tray"},
                         {"quantity_available", 24},
                         {"status", "active"},
                         {"farmer_id", 12},
                         {"farmer", {{"name", "Green Valley Farm"}, {"is_verified", true}}}}};
  }

  // Opens the catalogue, then the product over it.
  void openDetail(gtk_tests::Window& w) {
    // The push is started without waiting for its result; the loop below watches for the page
    // instead.
    engine::detach(router.pushAny(kDetail));
    // "Restock alert" is a button of the detail page, so finding it means that the page is built.
    // The loop gives up after 200 rounds, at least 2 seconds of sleeping.
    for (int i = 0; i < 200 && !gtk_tests::findPushButton(w.window(), "Restock alert"); ++i) {
      w.settle();
      g_usleep(10'000);
    }
    for (int i = 0; i < 3; ++i) w.settle();
    ASSERT_EQ(router.location(), kDetail);
  }

  void expectBackAtTheCatalogue(gtk_tests::Window& w, const char* how) {
    // The location may change some time after the press, so this polls for up to 100 rounds before
    // the checks report a failure under `how`.
    for (int i = 0; i < 100 && router.location() != "/marketplace"; ++i) {
      w.settle();
      g_usleep(10'000);
    }
    EXPECT_EQ(router.location(), "/marketplace") << how;
    // With nothing left to pop, the detail was really removed. A second catalogue pushed on top of
    // it would show the same location but could still be popped.
    EXPECT_FALSE(router.canPop()) << how;
  }

  testsupport::AppHarness app{"customer"};
  hub::marketplace::testing::MarketplaceBackend backend{app};
  // Starts at the catalogue, which gives the detail something to go back to.
  platform::Router router{{.routes = hub::marketplace::testing::marketplaceRows(), .initialLocation = "/marketplace"}};
};

// The three ways run in turn on one window and one router, so each has to end at the catalogue
// before the next opens the detail again.
TEST_F(ProductDetailBackGtk, TheBackButtonAltLeftAndTheMouseBackButtonPopTheDetail) {
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(app.container(), hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                      engine::make<platform::RouterView>(router))));
  // Done before the key presses further down, which are meant for this window.
  gtk_tests::giveKeyboardFocus(w.window());
  openDetail(w);
  // The page stays open while the window changes size, so the toolbar has to lay itself out again.
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(w.resize(width, height));
    GtkWidget* back = gtk_tests::findPushButton(w.window(), "Back");
    ASSERT_TRUE(back);
    // Measured after the resize, as the positions differ between the two sizes.
    const GdkRectangle at = boxIn(w.window(), back);
    EXPECT_LT(at.x, 24);
    EXPECT_LT(at.y, 24);
    for (const char* action : {"Share", "Add to favorites", "Restock alert"}) {
      GtkWidget* b = gtk_tests::findPushButton(w.window(), action);
      ASSERT_TRUE(b) << action;
      // Compares the button's left edge with the middle of the window: beyond 640 at the wide size
      // and beyond 400 at the narrow one.
      EXPECT_GT(boxIn(w.window(), b).x, width / 2) << action << " at the trailing edge";
    }
    ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath("product_detail_toolbar_" + std::to_string(width) + ".png")));
  }
  ASSERT_TRUE(w.resize(1280, 720));

  ASSERT_TRUE(gtk_tests::pressAccessibly(gtk_tests::findPushButton(w.window(), "Back")));
  expectBackAtTheCatalogue(w, "the back button");

  openDetail(w);
  // GDK_MOD1_MASK is the Alt modifier.
  gtk_tests::pressKey(w.window(), GDK_KEY_Left, GDK_MOD1_MASK);
  expectBackAtTheCatalogue(w, "Alt+Left");

  openDetail(w);
  gtk_tests::Pointer mouse(w.window());
  // Button 8 is the back button of a mouse. It is pressed over the product's name, away from the
  // toolbar, so the page has to react wherever the pointer is.
  mouse.press(gtk_tests::findLabel(w.window(), "Tray of large eggs"), 8);
  mouse.release();
  expectBackAtTheCatalogue(w, "the mouse's back button");

  // At the catalogue there is no back button to press: nothing happens.
  gtk_tests::pressKey(w.window(), GDK_KEY_Left, GDK_MOD1_MASK);
  w.settle();
  // The catalogue is the first page, so going back again must leave the location as it was.
  EXPECT_EQ(router.location(), "/marketplace");
  // Removes the page while the fixture's router and app still exist.
  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

}  // namespace
