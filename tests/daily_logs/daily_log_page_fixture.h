#pragma once
// The daily log pages in the real route rows, under a router with a plain
// start page, a provider scope on the fake back end and the local store,
// driven headless by the engine's tester.

#include <memory>

#include "engine/testing/tester.h"
#include "features/farmer/daily_log_routes.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::farmer::testing {

class DailyLogPageTest : public DailyLogTest {
 protected:
  std::unique_ptr<engine::Tester> tester;
  std::unique_ptr<platform::Router> router;

  void SetUp() override {
    DailyLogTest::SetUp();
    tester = std::make_unique<engine::Tester>();
    platform::RouterConfig config;
    config.routes = dailyLogRoutes();
    config.routes.push_back(platform::route("/", [](engine::BuildContext&, const platform::RouteState&) {
      return engine::Text("Start");
    }));
    router = std::make_unique<platform::Router>(std::move(config));
    tester->mount(engine::make<platform::ProviderScope>(engine::Node(platform::RouterView(*router)), overrides()));
    tester->pumpUntil([&] { return tester->exists(engine::byText("Start")); }, std::chrono::seconds(5));
  }
  void TearDown() override {
    tester.reset();
    router.reset();
    DailyLogTest::TearDown();
  }

  // Pushes `location` over the start page and waits until nothing loads.
  void open(const std::string& location) {
    engine::detach(router->pushAny(location));
    settle();
  }
  // Waits for the loopback requests and the local store, then for the frames.
  void settle() {
    tester->pumpUntil(
        [&] {
          return !router->isNavigating() && !tester->exists(engine::byText("Loading log...")) &&
                 !tester->exists(engine::byText("Loading records..."));
        },
        std::chrono::seconds(10));
    tester->pump(engine::Millis(50));
  }
  bool onStartPage() { return router->location() == "/"; }
};

}  // namespace hub::farmer::testing
