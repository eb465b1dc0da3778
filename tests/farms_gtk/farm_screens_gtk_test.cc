/*
 * Renders the farm list and the farm form in real GTK windows, in the light and then the dark
 * theme, and checks the saved screenshots. The test prepares one app harness with a served farm
 * list and one farm created locally, and hands that same harness to shoot four times. shoot mounts
 * the routes at a location, waits for a label that marks the screen as filled, and saves a PNG.
 * The form's colour checks read pixels back from the saved files, so a point on a widget must
 * first be translated to window coordinates.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "features/farms/data/farm_local_repository.h"
#include "features/farms/farms_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

// The colour at (x, y) of a saved screenshot, as 0xRRGGBB.
guint32 pixelOf(const std::string& path, int x, int y) {
  // A file that cannot be loaded gives 0, which is also black, so the caller sees it as a colour
  // mismatch. The offset is y whole rows of rowstride, padding included, plus x pixels of
  // n_channels bytes, so it holds with or without an alpha channel. x and y must lie inside the
  // image.
  GdkPixbuf* pb = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (!pb) return 0;
  const guchar* p = gdk_pixbuf_read_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) + x * gdk_pixbuf_get_n_channels(pb);
  const guint32 rgb = (guint32(p[0]) << 16) | (guint32(p[1]) << 8) | p[2];
  g_object_unref(pb);
  return rgb;
}

// Compares red, green and blue one by one, and the tolerance itself still passes. With tolerance
// 6, 0x282240 is near 0x222240 because red differs by exactly 6, while 0x292240 is not.
bool nearColour(guint32 a, guint32 b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The farm list's answers: two farms on the server.
void serveFarms(testsupport::AppHarness& app) {
  // The second farm carries no total_area, so the list is also drawn with an item that lacks that
  // field.
  app.server.onJson(
      "GET", "/api/v1/farmers/farms",
      {{"items",
        {{{"id", 4}, {"name", "Chikondi Layers"}, {"location", "Dedza"}, {"status", "active"}, {"total_area", 12.5}},
         {{"id", 9}, {"name", "Lakeside Broilers"}, {"location", "Mangochi"}, {"status", "pending"}}}}});
}

// The farm list (one farm waiting for the sync, two from the server) and the
// farm form, each in a real window.
void shoot(testsupport::AppHarness& app, const std::string& location, bool dark, const std::string& name) {
  std::vector<platform::RouteNode> routes = hub::farms::farmsRoutes();
  // Declared before the window, so it is destroyed after it.
  platform::Router router({.routes = std::move(routes), .initialLocation = location});
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(app.container(), hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                      make<platform::RouterView>(router))));
  // The screen as the user sees it once its data is there.
  const char* expected = location == "/farms" ? "Lakeside Broilers" : "Farm Name *";
  try {
    // On the list the awaited name is one of the served farms, so the locally created farm alone
    // does not end the wait. A timeout arrives as an exception and is recorded as a failure, after
    // which the screenshot is still taken to show what was there.
    engine::iterateUntil([&] { return gtk_tests::findLabel(w.window(), expected) != nullptr; },
                         std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << expected << " never showed on " << location;
  }
  for (int i = 0; i < 4; ++i) w.settle();
  const std::string path = gtk_tests::scratchPath(name + (dark ? "_dark" : "_light") + ".png");
  // A failed ASSERT returns from shoot only, so the test still goes on to the next screen.
  ASSERT_TRUE(w.screenshot(path)) << path;
  EXPECT_GT(w.distinctColours(), 3) << path;
  if (location == "/farms/new") {
    // The multi-line "Description" field is filled as the one-line fields
    // are (0x222240 in the dark theme), not the toolkit's white.
    GtkWidget* view = gtk_tests::findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_TEXT_VIEW(x); });
    ASSERT_TRUE(view);
    // The sample lies 16 px from the right edge and 6 px from the bottom, away from the corner
    // where text starts, so it hits the bare fill.
    int x = 0, y = 0;
    ASSERT_TRUE(gtk_widget_translate_coordinates(view, w.window(), gtk_widget_get_allocated_width(view) - 16,
                                                 gtk_widget_get_allocated_height(view) - 6, &x, &y));
    const guint32 fill = pixelOf(path, x, y);
    EXPECT_TRUE(nearColour(fill, dark ? 0x222240 : 0xFFFFFF, 6)) << std::hex << fill;
    // It is outlined as the one-line "Farm Name" field above it is.
    GtkWidget* entry = gtk_tests::findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
    ASSERT_TRUE(entry);
    // Reads the middle of the field's first pixel row, away from its corners.
    auto topEdge = [&](GtkWidget* field) {
      int ex = 0, ey = 0;
      gtk_widget_translate_coordinates(field, w.window(), gtk_widget_get_allocated_width(field) / 2, 0, &ex, &ey);
      return pixelOf(path, ex, ey);
    };
    EXPECT_TRUE(nearColour(topEdge(view), topEdge(entry), 6))
        << std::hex << topEdge(view) << " against the entry's " << topEdge(entry);
    // What is typed in it is drawn in the theme's text colour: light on the dark fill.
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "Two layer houses", -1);
    const std::string typed = gtk_tests::scratchPath(name + (dark ? "_dark" : "_light") + "_typed.png");
    ASSERT_TRUE(w.screenshot(typed));
    // Loaded once for the whole scan, since pixelOf would read the file again for each pixel.
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(typed.c_str(), nullptr);
    ASSERT_TRUE(pb);
    int brightest = 0, darkest = 255;
    // The scan stays 4 px inside the view, so the outline does not count as text. The fill alone
    // cannot pass: 0x222240 averages to (34 + 34 + 64) / 3 = 44, far below the 0xC0 asked of light
    // text, and white gives 255, far above the 0x40 asked of dark text.
    for (int dy = 4; dy < gtk_widget_get_allocated_height(view) - 4; ++dy)
      for (int dx = 4; dx < 300; ++dx) {
        int px = 0, py = 0;
        gtk_widget_translate_coordinates(view, w.window(), dx, dy, &px, &py);
        const guchar* p =
            gdk_pixbuf_read_pixels(pb) + py * gdk_pixbuf_get_rowstride(pb) + px * gdk_pixbuf_get_n_channels(pb);
        const int grey = (p[0] + p[1] + p[2]) / 3;
        brightest = std::max(brightest, grey);
        darkest = std::min(darkest, grey);
      }
    g_object_unref(pb);
    if (dark) {
      EXPECT_GT(brightest, 0xC0) << "no light text on the dark field";
    } else {
      EXPECT_LT(darkest, 0x40) << "no dark text on the light field";
    }
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "", -1);
  }
  w.expectEverythingReachable(name + (dark ? "_dark" : "_light"));
  // Takes the screen down while the router and the container it was built on still exist.
  w.mount(SizedBox(0, 0));
  w.settle();
}

TEST(FarmScreensGtk, FarmListAndFarmFormInBothThemes) {
  testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  app.useRealClock();
  app.network().current = platform::connectivity::LinkKind::none;
  serveFarms(app);
  // Runs to its end before a window opens, so the farm is in the local database for both themes.
  engine::runUntilComplete(hub::offline::FarmLocalRepository().createFarm("Hilltop Hatchery", std::nullopt, "Zomba",
                                                                          std::nullopt, std::nullopt, 3.0));
  // The theme is part of each file name, so the second pass does not overwrite the screenshots of
  // the first.
  for (bool dark : {false, true}) {
    shoot(app, "/farms", dark, "farm_list");
    shoot(app, "/farms/new", dark, "farm_form");
  }
}

}  // namespace
