#pragma once
// A signed-in (or signed-out) app for page tests: the real ApiClient against
// the fake back end, the provider container, a router with the given rows
// (every other location shows the not-found page) and the app's theme.

#include <memory>
#include <string>
#include <vector>

#include "core/network/api_client_provider.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/asset_text.h"
#include "engine/async/main_loop.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"
#include "memory_stores.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"
#include "tests/support/fake_backend.h"
#include "tests/support/scratch_folders.h"

namespace hub::accounts_test {

inline UserModel user(std::int64_t id, std::string role, std::string name = "Ada Banda") {
  UserModel u;
  u.id = id;
  u.fullName = std::move(name);
  u.role = std::move(role);
  u.email = "ada@example.com";
  u.phoneNumber = "+265991234567";
  return u;
}

// A page that only names its location, standing in for pages of other areas.
inline platform::RouteNode stubRoute(std::string path) {
  return platform::route(path, [path](engine::BuildContext&, const platform::RouteState& s) {
    return engine::Node(engine::Scaffold(
        {.appBar = engine::AppBar({.titleText = "stub " + path}), .body = engine::Text("at " + s.location)}));
  });
}

class AccountsApp {
 public:
  testsupport::FakeBackend server;
  std::shared_ptr<test_support::MemorySecrets> secrets = std::make_shared<test_support::MemorySecrets>();
  std::unique_ptr<platform::ProviderContainer> container;
  std::unique_ptr<platform::Router> router;
  engine::Tester tester;

  explicit AccountsApp(engine::Size window = {1280, 720}) : tester(window) {
    testsupport::useScratchFolders();
    setAssetsFolder(QH_SOURCE_ASSETS);
    TokenStorage::use(secrets, nullptr);
    engine::runUntilComplete(TokenStorage::saveTokens("access", 3600 * 24, "refresh", 30, true));
    const std::string base = server.baseUrl();
    container = std::make_unique<platform::ProviderContainer>(std::vector<platform::ProviderOverride>{
        apiClientProvider.overrideWith([base](platform::Ref) { return std::make_shared<ApiClient>(base); })});
  }
  ~AccountsApp() {
    tester.mount(engine::SizedBox(0, 0));
    router.reset();
  }

  void signIn(UserModel u) { container->notifier(authProvider).setSignedIn(std::move(u)); }

  // Mounts the router at `location` with `routes`.
  void start(std::vector<platform::RouteNode> routes, std::string location, bool dark = false) {
    router = std::make_unique<platform::Router>(
        platform::RouterConfig{.routes = std::move(routes), .initialLocation = std::move(location)});
    const auto& themes = theme::AppTheme::defaultTheme();
    tester.mount(platform::ProviderScope(*container, theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   engine::make<platform::RouterView>(*router))));
    settle();
  }

  // Pumps until the UI is still and no request is in flight.
  void settle() {
    tester.pumpUntilSettled();
    tester.pump(std::chrono::milliseconds(50));
    tester.pumpUntilSettled();
  }
  // Waits (in real time) until `text` shows.
  void waitFor(const std::string& text) {
    tester.pumpUntil([&] { return tester.exists(engine::byText(text)); });
    tester.pumpUntilSettled();
  }
  void waitForRequest(const std::string& method, const std::string& path, size_t count = 1) {
    tester.pumpUntil([&] { return server.requestsTo(method, path).size() >= count; });
    settle();
  }
};

}  // namespace hub::accounts_test
