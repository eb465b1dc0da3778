/*
 * Draws the catalogue, its filter sheet and a product's detail page in real windows, in both
 * themes and at two widths, and saves a picture of each. The test first installs a picture loader,
 * fills the fake back end with listings and stores one product in the local database; the shots
 * then share that data. Each shot mounts a route, waits for an expected label, takes its picture
 * and empties the window before the next width. The loader is a process-wide pointer, so it has to
 * be set before the first page and cleared before the loader is destroyed.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/image_loader.h"
#include "engine/ui/ui.h"
#include "features/marketplace/data/product_local_repository.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/marketplace_fixture.h"
#include "tests/marketplace/marketplace_rows.h"
#include "tests/marketplace_gtk/solid_pictures.h"

namespace {

using namespace engine;
using nlohmann::json;

using PictureLoader = marketplace_gtk::SolidPictures;

// Builds a complete listing and lets `extra` override it. The remainder keeps the day of
// `created_at` to a single digit from 1 to 9, so the leading zero in the text stays right: id 8
// gives 09, id 9 gives 01 and id 12 gives 04.
json listing(std::int64_t id, std::string name, json extra) {
  json p = {{"id", id},
            {"name", std::move(name)},
            {"price_per_unit", 1500.0},
            {"unit", "tray"},
            {"quantity_available", 24},
            {"status", "active"},
            {"farmer_id", 12},
            {"category_id", 3},
            {"created_at", "2026-12-0" + std::to_string(id % 9 + 1)},
            {"farmer", {{"full_name", "Green Valley Farm"}, {"name", "Green Valley Farm"}, {"is_verified", true}}}};
  // A shallow merge: a key in `extra` replaces the whole value, so a price of 6500 takes the place
  // of 1500, and a nested object such as `farmer` would be replaced entirely, not combined.
  p.update(extra);
  return p;
}

// The listings differ on purpose: 8 has ratings, credit and one image address given twice, 10 is
// out of stock, 11 is pending and belongs to another farmer, and 12 has a fractional quantity.
void serve(testsupport::AppHarness& app, hub::marketplace::testing::MarketplaceBackend& backend) {
  backend.categories = {
      {{"id", 3}, {"name", "Eggs"}}, {{"id", 4}, {"name", "Broilers"}}, {{"id", 5}, {"name", "Feed"}}};
  backend.products = {
      listing(
          8, "Tray of large eggs",
          {{"organic_certified", true},
           {"is_featured", true},
           {"rating_count", 12},
           {"avg_quality", 4.5},
           {"description", "Thirty large brown eggs collected this morning."},
           {"farm_id", 5},
           {"farmer_credit", {{"credit_score", 78.4}, {"grade", "B"}, {"trust_tier", "Silver"}, {"sample_orders", 12}}},
           {"product_images",
            {{{"image_url", "/api/v1/img/a.png"}, {"image_type", "primary"}},
             {{"image_url", "/api/v1/img/b.png"}, {"display_order", 2}},
             {{"image_url", "/api/v1/img/a.png"}, {"display_order", 3}}}}}),
      listing(9, "Broiler chickens, dressed", {{"price_per_unit", 6500}, {"unit", "bird"}, {"category_id", 4}}),
      listing(10, "Layer mash 50 kg", {{"quantity_available", 0}, {"category_id", 5}}),
      listing(11, "Duck eggs", {{"status", "pending"}, {"farmer_id", 1}, {"images", {"/api/v1/img/b.png"}}}),
      listing(12, "Kienyeji chicks", {{"quantity_available", 120.5}, {"unit", "chick"}}),
  };
  // Repeats the figures in listing 8 itself, 12 ratings at 4.5, so that both sources agree.
  backend.ratingSummaries[8] = {{"rating_count", 12}, {"avg_quality", 4.5}};
}

// `name` is more than a file name: "product_detail" also turns on the second picture at the end of
// the page.
void shoot(testsupport::AppHarness& app, const std::string& location, bool dark, const std::string& name,
           const char* expected, bool filterSheet = false) {
  // One router serves both widths, so the second window opens wherever the first one left it.
  platform::Router router({.routes = hub::marketplace::testing::marketplaceRows(), .initialLocation = location});
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  for (int width : {1280, 500}) {
    gtk_tests::Window w(width, 720);
    w.mount(platform::ProviderScope(app.container(), hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                        make<platform::RouterView>(router))));
    // A timeout is turned into a recorded failure instead of ending the test, so the picture is
    // still taken and shows what was on the page.
    try {
      engine::iterateUntil([&] { return gtk_tests::findLabel(w.window(), expected) != nullptr; },
                           std::chrono::seconds(10));
    } catch (const std::exception&) {
      ADD_FAILURE() << expected << " never showed on " << location;
    }
    for (int i = 0; i < 6; ++i) w.settle();
    if (filterSheet) {
      GtkWidget* filters = gtk_tests::findPushButton(w.window(), "Filters");
      ASSERT_TRUE(filters);
      ASSERT_TRUE(gtk_tests::pressAccessibly(filters));
      engine::iterateUntil([&] { return gtk_tests::findLabel(w.window(), "Listing status") != nullptr; },
                           std::chrono::seconds(5));
      for (int i = 0; i < 4; ++i) w.settle();
    }
    // For example "catalogue_browse_dark_500"; the theme and width keep the pictures from
    // overwriting one another.
    const std::string shot = name + (dark ? "_dark_" : "_light_") + std::to_string(width);
    const std::string path = gtk_tests::scratchPath(shot + ".png");
    ASSERT_TRUE(w.screenshot(path)) << path;
    // A blank window would have very few colours, so this catches a page that was mounted but not
    // drawn.
    EXPECT_GT(w.distinctColours(), 5) << path;
    if (name == "product_detail") {
      // The seller's part, at the end of the page.
      GtkWidget* scroller = gtk_tests::findWidget(w.window(), [](GtkWidget* x) {
        return GTK_IS_SCROLLED_WINDOW(x) && gtk_widget_get_allocated_height(x) > 100;
      });
      ASSERT_TRUE(scroller);
      GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
      // Twice: the header shrinks as the body scrolls, which makes more room.
      for (int pass = 0; pass < 2; ++pass) {
        gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
        for (int i = 0; i < 4; ++i) w.settle();
      }
      ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath(shot + "_end.png")));
      EXPECT_TRUE(gtk_tests::findLabel(w.window(), "Green Valley Farm"));
      // Returns to the top, so that the reachability check below starts from the same position as
      // for the other pages.
      gtk_adjustment_set_value(a, 0);
      for (int i = 0; i < 2; ++i) w.settle();
    }
    if (width == 1280) w.expectEverythingReachable(name + (dark ? "_dark" : "_light"));
    // Takes the page off the shared router before the next window mounts it.
    w.mount(SizedBox(0, 0));
    w.settle();
  }
}

TEST(MarketplaceScreensGtk, CatalogueFilterSheetAndDetailInBothThemes) {
  PictureLoader pictures;
  engine::ImageLoader::setCurrent(&pictures);
  testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  app.useRealClock();
  hub::marketplace::testing::MarketplaceBackend backend(app);
  serve(app, backend);
  // Stored before any page opens. This name is not among the listings in `serve`, so the label
  // that the my_products shots wait for has to come from this local record.
  engine::runUntilComplete(hub::offline::ProductLocalRepository().createProduct("Offline tray of eggs", std::nullopt,
                                                                                1400, 10, "tray", 1, std::nullopt));
  for (bool dark : {false, true}) {
    shoot(app, "/marketplace", dark, "catalogue_browse", "Tray of large eggs");
    shoot(app, "/marketplace?my_products=true", dark, "catalogue_my_products", "Offline tray of eggs");
    shoot(app, "/marketplace", dark, "catalogue_filter_sheet", "Tray of large eggs", true);
    shoot(app, "/marketplace/products/8", dark, "product_detail", "Tray of large eggs");
  }
  // `pictures` lives on this function's stack, so the pointer must not outlast it.
  engine::ImageLoader::setCurrent(nullptr);
}

}  // namespace
