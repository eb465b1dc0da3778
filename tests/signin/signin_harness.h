#pragma once
// The sign-in pages in a router of their own, talking to the fake back end
// through the real HTTP client and token storage.

#include <map>
#include <string>

#include "core/config/api_base_url_notifier.h"
#include "core/routing/route_families.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/testing/tester.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"
#include "shared/session/last_confirmed_user.h"
#include "tests/app_core/memory_stores.h"
#include "tests/app_core/test_prefs.h"
#include "tests/support/fake_backend.h"

namespace signin_test {

using namespace std::chrono_literals;
using testsupport::Reply;

inline const nlohmann::json kFarmer = {{"id", 7}, {"full_name", "Chikondi Banda"}, {"role", "farmer"}};
inline const nlohmann::json kTokens = {{"access_token", "a1"}, {"refresh_token", "r1"}, {"expires_in", 3600}};

class SignInHarness {
 public:
  testsupport::FakeBackend server;
  std::shared_ptr<hub::test_support::MemorySecrets> secretStore = std::make_shared<hub::test_support::MemorySecrets>();
  hub::test_support::MemorySecrets& secrets = *secretStore;
  platform::ProviderContainer container;
  std::unique_ptr<platform::Router> router;
  engine::Tester tester;  // last: the tree goes before what it shows

  explicit SignInHarness(engine::Size window = {1280, 720}) : tester(window) {
    hub::test_support::useServer(server.baseUrl());
    hub::TokenStorage::use(secretStore, nullptr);
    hub::LastConfirmedUser::clear();
    engine::runUntilComplete(hub::ApiBaseUrlNotifier::loadIntoAppConfig());
    server.onJson("GET", "/api/v1/auth/me", kFarmer);
    server.onJson("GET", "/api/v1/auth/setup-status", {{"setup_required", false}});
  }

  // Opens the router at `location`; "/home" stands for the signed-in home.
  // Unless told otherwise, waits until the sign-in page has its setup answer.
  void open(const std::string& location, bool waitForSetupAnswer = true) {
    auto rows = hub::routing::accountRoutes();
    rows.push_back(platform::route(
        "/home", [](engine::BuildContext&, const platform::RouteState&) { return engine::Text("Home page"); }));
    router = std::make_unique<platform::Router>(
        platform::RouterConfig{.routes = std::move(rows), .initialLocation = location});
    tester.mount(engine::Node(
        platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                              engine::Node(platform::RouterView(*router))))));
    settle();
    // The sign-in page asks whether the installation is set up before it
    // shows its form; the first request of a process also loads the HTTP stack.
    if (waitForSetupAnswer) waitFor([&] { return !tester.exists(engine::byText("Checking setup…")); });
  }

  // Lets requests to the fake back end complete and the pages redraw. Timers
  // due later than 100 ms stay pending, so a one-second countdown is not
  // ticked on by merely letting the page settle.
  void settle() {
    tester.pumpUntilSettled(kSettleWindow);
    for (int i = 0; i < 3; ++i) {
      engine::drainMainLoop();
      tester.pumpUntilSettled(kSettleWindow);
    }
  }
  void waitFor(const std::function<bool()>& done) {
    tester.pumpUntil(done);
    tester.pumpUntilSettled(kSettleWindow);
  }
  static constexpr engine::Millis kSettleWindow{100};
  void waitForText(const std::string& text) {
    waitFor([&] { return tester.exists(engine::byText(text)); });
  }
  void waitForLocation(const std::string& location) {
    waitFor([&] { return router->location() == location; });
  }

  hub::AuthState auth() { return container.read(hub::authProvider); }
  size_t count(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, "/api/v1" + path).size();
  }
  nlohmann::json lastBody(const std::string& method, const std::string& path) const {
    auto requests = server.requestsTo(method, "/api/v1" + path);
    return requests.empty() ? nlohmann::json() : requests.back().json();
  }
};

}  // namespace signin_test
