// The listing management screens in a real window, light and dark: the
// create form with its images, the edit form, the image manager, the
// farm-default tile of a seller without pickup locations, and the seller's
// pickup-location manager.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "features/seller_tools/presentation/widgets/pickup_locations_editor.h"
#include "tests/farms/farm_test_support.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/marketplace_fixture.h"
#include "tests/marketplace/marketplace_rows.h"
#include "tests/marketplace_gtk/solid_pictures.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::marketplace::listing_shots {

using namespace engine;
using nlohmann::json;

using marketplace_gtk::solidPng;
using seller_tools::FarmerPickupLocationsManager;

// Presses the button named `name`, or the nearest pressable widget around
// the label `name` (a list tile).
void press(gtk_tests::Window& w, const std::string& name) {
  // The label has to be there before the lookups below, which search the window as it stands and
  // do not wait.
  gtk_tests::waitForLabel(w, name);
  bool pressed = false;
  if (GtkWidget* button = gtk_tests::findPushButton(w.window(), name)) pressed = gtk_tests::pressAccessibly(button);
  // Climbs from the label through its parents and stops at the first widget that accepts the
  // press. If a button was already pressed above, the loop body does not run; if the top of the
  // tree is passed, `pressed` stays false and the assertion names the label.
  for (GtkWidget* x = gtk_tests::findLabel(w.window(), name); x && !pressed; x = gtk_widget_get_parent(x))
    pressed = gtk_tests::pressAccessibly(x);
  ASSERT_TRUE(pressed) << name;
  for (int i = 0; i < 4; ++i) w.settle();
}

// Picks a file through the image source sheet, opened by `opener`.
void pickThrough(gtk_tests::Window& w, const std::string& opener) {
  press(w, opener);
  press(w, "Choose from Gallery");
  // No label is awaited here, because what appears depends on the opener. Ten rounds with a 10 ms
  // sleep give the picked file at least 100 ms to arrive on the page.
  for (int i = 0; i < 10; ++i) {
    w.settle();
    g_usleep(10'000);
  }
}

// Scrolls the page so that the label `text` stands near the top.
void scrollTo(gtk_tests::Window& w, const std::string& text) {
  gtk_tests::waitForLabel(w, text);
  GtkWidget* label = gtk_tests::findLabel(w.window(), text);
  // Starts at the label and climbs to the nearest scrolled window around it, so with nested
  // scrollers the innermost one is moved.
  GtkWidget* scroller = label;
  while (scroller && !GTK_IS_SCROLLED_WINDOW(scroller)) scroller = gtk_widget_get_parent(scroller);
  ASSERT_TRUE(scroller) << text;
  int x = 0, y = 0;
  // `y` is the label's top measured from the scroller's visible top edge, so it already reflects
  // the current scroll position.
  ASSERT_TRUE(gtk_widget_translate_coordinates(label, scroller, 0, 0, &x, &y));
  GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
  // Adds the offset to the current value and leaves 24 px above the label: at value 100 with `y`
  // 324 the new value is 400. GTK clamps the value to the scrollable range, so a label close to
  // the end of the page may stay lower down.
  gtk_adjustment_set_value(a, gtk_adjustment_get_value(a) + y - 24);
  for (int i = 0; i < 4; ++i) w.settle();
}

// Signs in farmer 12 and fills the back end with that farmer's farms, places, one product and its
// images. The test changes this data partway through, so the order of its shots matters.
class ListingScreensGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current loader is a process-wide pointer to a member of this fixture, so it has to be
    // set before any page asks for a picture.
    ImageLoader::setCurrent(&pictures);
    app.useRealClock();
    backend.signInAs(12, "farmer");
    backend.farms = {{{"id", 4}, {"name", "Hill Farm"}, {"location", "Zomba, Southern Region"}},
                     {{"id", 5}, {"name", "Lake Farm"}, {"location", "Mangochi"}}};
    // The three places cover `is_active` being absent, true and false.
    backend.pickupLocations = {
        {{"id", 31}, {"label", "Farm gate"}, {"address", "Hill Farm, Zomba road"}},
        {{"id", 32}, {"label", "Market stall 14"}, {"address", "Zomba central market"}, {"is_active", true}},
        {{"id", 33}, {"label", "Old depot"}, {"address", "Chinamwali"}, {"is_active", false}}};
    // Belongs to the signed-in farmer 12 and to farm 4, and names place 32 alone, Market stall 14,
    // which is the label the edit shot waits for.
    backend.products = {{{"id", 8},
                         {"name", "Tray of large eggs"},
                         {"description", "Thirty large brown eggs collected this morning."},
                         {"price_per_unit", 1500.0},
                         {"unit", "tray"},
                         {"quantity_available", 24},
                         {"min_order_quantity", 2},
                         {"farm_id", 4},
                         {"farmer_id", 12},
                         {"status", "active"},
                         {"pickup_locations", {{{"id", 32}}}}}};
    // Keyed by the product's id. There are three rows, the count in the "Product Images (3)"
    // heading that the image shots wait for.
    backend.productImages[8] = {
        {{"id", 1}, {"image_url", "/api/v1/img/a.png"}, {"image_type", "primary"}, {"display_order", 0}},
        {{"id", 2}, {"image_url", "/api/v1/img/b.png"}, {"image_type", "secondary"}, {"display_order", 1}},
        {{"id", 3}, {"image_url", ""}, {"image_type", "secondary"}, {"display_order", 2}}};
  }
  // Runs before the members are destroyed, so the loader pointer is cleared while `pictures` still
  // exists.
  void TearDown() override { ImageLoader::setCurrent(nullptr); }

  void shoot(const std::string& location, const gtk_tests::Shot& shot) {
    gtk_tests::shootRoute(app, testing::marketplaceRows(), location, shot);
  }

  marketplace_gtk::SolidPictures pictures;
  // Has to stay declared before `backend`, which is built from it; members are built in this order
  // and destroyed in reverse.
  testsupport::AppHarness app{"farmer"};
  testing::MarketplaceBackend backend{app};
  farms_test::FileSelector files;
};

TEST_F(ListingScreensGtk, ListingManagementInBothThemes) {
  const auto dir = farms_test::scratchFolder("listing_shots");
  for (bool dark : {false, true}) {
    // Set afresh for each theme: three files for the three trips through the image sheet below,
    // each in its own colour so that the pictures can be told apart.
    files.picks = {farms_test::writeFile(dir, "primary.png", solidPng(0xD9A441FF)),
                   farms_test::writeFile(dir, "second.png", solidPng(0x4E8A3EFF)),
                   farms_test::writeFile(dir, "third.png", solidPng(0x3E6A8AFF))};
    shoot("/marketplace/products/new",
          {.name = "listing_create_with_images", .dark = dark, .ready = "Farm gate", .act = [](gtk_tests::Window& w) {
             pickThrough(w, "Tap to add primary image");
             pickThrough(w, "Add");
             pickThrough(w, "Add");
             // This button belongs to a primary image that has been taken in, so waiting for it
             // keeps the shot from being made too early.
             gtk_tests::waitForLabel(w, "Remove Primary Image");
             scrollTo(w, "Product Images");
           }});
    shoot("/marketplace/products/8/edit", {.name = "listing_edit", .dark = dark, .ready = "Market stall 14"});
    shoot("/marketplace/products/8/images", {.name = "listing_images", .dark = dark, .ready = "Product Images (3)"});
    // The same page as the shot before, now scrolled so that the image section is in view.
    shoot("/marketplace/products/8/images",
          {.name = "listing_images_grid", .dark = dark, .ready = "Product Images (3)", .act = [](gtk_tests::Window& w) {
             scrollTo(w, "Product Images (3)");
           }});
    // The manager is mounted by itself in a scaffold instead of through a route, so it needs its
    // own padding and list around it.
    gtk_tests::shootThemed(app,
                           Scaffold({.body = ListView({make<FarmerPickupLocationsManager>()}, EdgeInsets::all(16))}),
                           {.name = "pickup_locations_manager", .dark = dark, .ready = "Market stall 14"});
  }
  // A seller without any active place: the chosen farm's address is offered.
  backend.pickupLocations = {{{"id", 33}, {"label", "Old depot"}, {"address", "Chinamwali"}, {"is_active", false}}};
  // Keeps Hill Farm alone, whose location, "Zomba, Southern Region", is the text the next shots
  // wait for. This has to come after the loop above, which needs the active places.
  backend.farms.resize(1);
  for (bool dark : {false, true})
    shoot("/marketplace/products/new", {.name = "listing_farm_default_tile",
                                        .dark = dark,
                                        .ready = "Zomba, Southern Region",
                                        .act = [](gtk_tests::Window& w) { scrollTo(w, "Farm (Optional)"); }});
}

}  // namespace hub::marketplace::listing_shots
