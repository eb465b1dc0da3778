#pragma once
// Record screens in a real window against the fake back end: a fixture
// names the screens' routes and answers their requests in SetUp; shoot()
// opens one location and saves a screenshot once a text shows that it has
// loaded.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "core/routing/route_rows.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/daily_logs/daily_log_fixture.h"
#include "tests/gtk/gtk_fixture.h"

namespace hub::farm_records::testing {

using nlohmann::json;

class RecordScreensGtk : public daily_logs::testing::DailyLogTest {
 protected:
  virtual routing::RouteRows routes() const = 0;

  void SetUp() override {
    app.useRealClock();
    daily_logs::testing::DailyLogTest::SetUp();
  }

  // `location`, `width` wide: waits for a label `ready`, then saves
  // "<name>_<width>.png" and checks that it is not blank.
  void shoot(const std::string& location, int width, const std::string& name, const std::string& ready) {
    platform::Router router({.routes = routes(), .initialLocation = location});
    const auto& themes = theme::AppTheme::defaultTheme();
    gtk_tests::Window w(width, 900);
    w.mount(platform::ProviderScope(app.container(),
                                    theme::themed(themes.lightTheme, engine::make<platform::RouterView>(router))));
    for (int i = 0; i < 400 && !gtk_tests::findLabel(w.window(), ready); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    ASSERT_TRUE(gtk_tests::findLabel(w.window(), ready)) << ready;
    w.settle();
    w.settle();
    const std::string path = gtk_tests::scratchPath(name + "_" + std::to_string(width) + ".png");
    ASSERT_TRUE(w.screenshot(path)) << path;
    EXPECT_GT(w.distinctColours(), 3) << path;
    if (width >= 1280) w.expectEverythingReachable(name);
    w.mount(engine::SizedBox(0, 0));
    w.settle();
  }
};

}  // namespace hub::farm_records::testing
