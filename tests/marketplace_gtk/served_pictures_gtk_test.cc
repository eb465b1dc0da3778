// The pictures the fake back end serves, drawn in a real window through the
// loader the app installs at start (no loader of the test's own).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/marketplace_fixture.h"
#include "tests/marketplace/marketplace_rows.h"
#include "tests/marketplace_gtk/solid_pictures.h"

namespace {

using nlohmann::json;

constexpr guint32 kServedBlue = 0x2060C0FF;

// Pixels of the screenshot at `path` of the served picture's blue, also where
// a scrim darkens it: nothing else the pages draw is of that hue.
int servedBluePixels(const std::string& path) {
  GError* error = nullptr;
  GdkPixbuf* shot = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (!shot) {
    ADD_FAILURE() << path << ": " << (error ? error->message : "unreadable");
    if (error) g_error_free(error);
    return 0;
  }
  const int n = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  int count = 0;
  for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
      const guchar* p = px + y * stride + x * n;
      if (p[2] > 60 && p[2] > 2.5 * p[0] && p[2] > 1.5 * p[1]) ++count;
    }
  g_object_unref(shot);
  return count;
}

class ServedPicturesGtk : public ::testing::Test {
 protected:
  ServedPicturesGtk() {
    app.useRealClock();
    backend.products = {{{"id", 8},
                         {"name", "Tray of large eggs"},
                         {"price_per_unit", 1500.0},
                         {"unit", "tray"},
                         {"quantity_available", 24},
                         {"status", "active"},
                         {"farmer_id", 12},
                         {"farmer", {{"name", "Green Valley Farm"}, {"is_verified", true}}},
                         {"product_images",
                          {{{"image_url", "/api/v1/img/a.png"}, {"image_type", "primary"}},
                           {{"image_url", "/api/v1/img/b.png"}, {"display_order", 2}}}}}};
    const std::string blue = marketplace_gtk::solidPng(kServedBlue, 320, 240);
    app.server.on("GET", "/api/v1/img/:name",
                  [blue](const testsupport::RecordedRequest&) { return testsupport::Reply::bytes(blue, "image/png"); });
  }

  // Shows `location` and returns how many pixels of the served picture the window shows.
  int servedPixels(const std::string& location, const std::string& ready, int width, int height) {
    platform::Router router({.routes = hub::marketplace::testing::marketplaceRows(), .initialLocation = location});
    gtk_tests::Window w(width, height);
    w.mount(platform::ProviderScope(app.container(), hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                        engine::make<platform::RouterView>(router))));
    const std::string shot = gtk_tests::scratchPath(
        (location.find("products") != std::string::npos ? "served_detail_" : "served_catalogue_") +
        std::to_string(width) + ".png");
    int pixels = 0;
    try {
      engine::iterateUntil(
          [&] {
            w.settle();
            if (!gtk_tests::findLabel(w.window(), ready) || !w.screenshot(shot)) return false;
            pixels = servedBluePixels(shot);
            return pixels > 2000;
          },
          std::chrono::seconds(10));
    } catch (const std::exception&) {
      w.screenshot(shot);  // to look at; the expectation of the caller fails
    }
    w.mount(engine::SizedBox(0, 0));
    w.settle();
    return pixels;
  }

  testsupport::AppHarness app{"customer"};
  hub::marketplace::testing::MarketplaceBackend backend{app};
};

TEST_F(ServedPicturesGtk, TheCatalogueCardAndTheCarouselDrawTheServedPicture) {
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    SCOPED_TRACE(width);
    EXPECT_GT(servedPixels("/marketplace", "Tray of large eggs", width, height), 2000) << "catalogue card";
    EXPECT_GT(servedPixels("/marketplace/products/8", "Tray of large eggs", width, height), 2000) << "carousel";
  }
  // The session's token goes with the API's own pictures.
  auto asked = app.server.requestsTo("GET", "/api/v1/img/a.png");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().headers.get("Authorization"), "Bearer harness-access");
}

}  // namespace
