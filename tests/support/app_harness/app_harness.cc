#include "tests/support/app_harness/app_harness.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "core/config/api_endpoint_preset.h"
#include "core/config/app_config.h"
#include "core/routing/app_router.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/prefs/preferences.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"
#include "tests/support/scratch_folders.h"

namespace testsupport {

AppHarness::AppHarness() { prepare(std::nullopt); }

AppHarness::AppHarness(std::string role) { prepare(std::move(role)); }

AppHarness::~AppHarness() {
  tester.mount(engine::SizedBox(std::nullopt, std::nullopt));  // pages go before the container they read
  hub::TokenStorage::use(nullptr, nullptr);
}

void AppHarness::prepare(std::optional<std::string> role) {
  useScratchFolders();
  // The server address chosen the way a user does, so that every client the
  // app makes talks to the fake back end.
  auto& prefs = platform::prefs::Preferences::shared();
  prefs.setString(hub::kApiEndpointPresetKey, "custom");
  prefs.setString(hub::kApiCustomBaseUrlKey, server.baseUrl());
  hub::AppConfig::setRuntimeBaseUrl(server.baseUrl());
  secrets_ = std::make_shared<hub::test_support::MemorySecrets>();
  hub::TokenStorage::use(secrets_, std::make_shared<hub::test_support::MemoryPrefs>());
  container_ = std::make_unique<platform::ProviderContainer>();
  if (!role) return;
  // The session check of the authentication state asks "/auth/me" for the
  // stored session's user: it answers with the same user.
  server.onJson("GET", "/api/v1/auth/me", {{"id", 1}, {"full_name", "Test User"}, {"role", *role}});
  engine::runUntilComplete(hub::TokenStorage::saveTokens("harness-access", 3600, "harness-refresh", 30, true));
  container_->notifier(hub::authProvider).setSignedIn(hub::UserModel{.id = 1, .fullName = "Test User", .role = *role});
}

platform::Router& AppHarness::router() { return *container_->read(hub::routing::routerProvider); }

void AppHarness::go(const std::string& location) {
  if (!routerShown_) {
    routerShown_ = true;
    show(engine::make<platform::RouterView>(router()));
  }
  router().go(location);
  try {
    tester.pumpUntil([&] { return !router().isNavigating(); });
  } catch (...) {
    ADD_FAILURE() << "stuck at " << router().location() << "\n" << tester.dump();
    throw;
  }
  tester.pump();
}

void AppHarness::show(engine::Node page) {
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  tester.mount(engine::make<platform::ProviderScope>(*container_, hub::theme::themed(themes.lightTheme, std::move(page))));
  tester.pump();
}

void AppHarness::waitForText(const std::string& text) {
  try {
    tester.pumpUntil([&] { return tester.exists(engine::byText(text)); });
  } catch (const std::exception&) {
    ADD_FAILURE() << "\"" << text << "\" never showed:\n" << tester.dump();
  }
}

std::size_t AppHarness::requestsTo(const std::string& method, const std::string& path) const {
  return server.requestsTo(method, "/api/v1" + path).size();
}

}  // namespace testsupport
