#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/offline/farm_local_repository.h"
#include "core/routing/route_families.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

// The farm list's answers: two farms on the server.
void serveFarms(testsupport::AppHarness& app) {
  app.server.onJson(
      "GET", "/api/v1/farmers/farms",
      {{"items",
        {{{"id", 4}, {"name", "Chikondi Layers"}, {"location", "Dedza"}, {"status", "active"}, {"total_area", 12.5}},
         {{"id", 9}, {"name", "Lakeside Broilers"}, {"location", "Mangochi"}, {"status", "pending"}}}}});
}

// The farm list (one farm waiting for the sync, two from the server) and the
// farm form, each in a real window.
void shoot(testsupport::AppHarness& app, const std::string& location, bool dark, const std::string& name) {
  std::vector<platform::RouteNode> routes = hub::routing::farmRoutes();
  platform::Router router({.routes = std::move(routes), .initialLocation = location});
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(app.container(), hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                      make<platform::RouterView>(router))));
  // The screen as the user sees it once its data is there.
  const char* expected = location == "/farms" ? "Lakeside Broilers" : "Farm Name *";
  try {
    engine::iterateUntil([&] { return gtk_tests::findLabel(w.window(), expected) != nullptr; },
                         std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << expected << " never showed on " << location;
  }
  for (int i = 0; i < 4; ++i) w.settle();
  const std::string path = gtk_tests::scratchPath(name + (dark ? "_dark" : "_light") + ".png");
  ASSERT_TRUE(w.screenshot(path)) << path;
  EXPECT_GT(w.distinctColours(), 3) << path;
  w.mount(SizedBox(0, 0));
  w.settle();
}

TEST(FarmScreensGtk, FarmListAndFarmFormInBothThemes) {
  testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  app.useRealClock();
  app.network().current = platform::connectivity::LinkKind::none;
  serveFarms(app);
  engine::runUntilComplete(hub::offline::FarmLocalRepository().createFarm("Hilltop Hatchery", std::nullopt, "Zomba",
                                                                          std::nullopt, std::nullopt, 3.0));
  for (bool dark : {false, true}) {
    shoot(app, "/farms", dark, "farm_list");
    shoot(app, "/farms/new", dark, "farm_form");
  }
}

}  // namespace
