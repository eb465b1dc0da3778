#include "tests/support/app_harness/app_harness.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_router.h"
#include "app/offline_entity_registry.h"
#include "app/route_table.h"
#include "core/config/api_endpoint_preset.h"
#include "core/config/app_config.h"
#include "core/images/app_image_loader.h"
#include "core/network/api_client_provider.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"
#include "core/offline/sync_providers.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/clock.h"
#include "engine/async/main_loop.h"
#include "platform/prefs/preferences.h"
#include "platform/routing/ui/router_view.h"
#include "platform/sqlite/database.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/scratch_folders.h"

namespace testsupport {

namespace {

// The app's sync service without the passes it starts by itself.
std::shared_ptr<hub::offline::SyncService> syncServiceOnlyWhenAsked(platform::Ref ref) {
  platform::ProviderContainer* container = &ref.container();
  // A farm catch-up still in flight when the harness closes asks whether it
  // may go on after the container is gone: it is told no.
  auto containerAlive = std::make_shared<bool>(true);
  hub::offline::SyncServiceOptions options;
  options.client = ref.watch(hub::apiClientProvider);
  options.isSignedIn = [container, containerAlive] {
    return *containerAlive && container->read(hub::authProvider).isAuthenticated;
  };
  options.database = [] { return hub::offline::LocalDatabase::databaseIfReady(); };
  auto service = std::make_shared<hub::offline::SyncService>(std::move(options));
  ref.onDispose([service, containerAlive] {
    *containerAlive = false;
    service->dispose();
  });
  return service;
}

// Pumps until `finder` finds something on screen; false after five seconds.
bool pumpUntilShown(engine::Tester& tester, const engine::Finder& finder) {
  try {
    tester.pumpUntil([&] { return tester.exists(finder); });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

AppHarness::AppHarness() { prepare(std::nullopt, {}); }

AppHarness::AppHarness(AppHarnessOptions options) { prepare(std::nullopt, options); }

AppHarness::AppHarness(std::string role, AppHarnessOptions options) { prepare(std::move(role), options); }

AppHarness::~AppHarness() {
  // The test's handlers (and fixtures built on the server) may be gone already.
  server.stopServing();
  tester.mount(engine::SizedBox(std::nullopt, std::nullopt));  // pages go before the container they read
  if (localDatabase_) {
    container_.reset();  // its services finish with the database
    engine::runUntilComplete(hub::offline::LocalDatabase::closeForTesting());
    hub::offline::LocalOwner::signOut();
  }
  hub::TokenStorage::use(nullptr, nullptr);
  platform::connectivity::ConnectivityChecker::setShared(nullptr);
}

void AppHarness::openLocalDatabase(bool reopen) {
  const char* root = std::getenv("QH_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir =
      std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) / "db";
  if (info) dir = dir / info->test_suite_name() / info->name();
  if (!reopen) std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  engine::runUntilComplete(hub::offline::LocalDatabase::closeForTesting());
  hub::offline::installApplicationOfflineRegistry();
  engine::runUntilComplete(hub::offline::LocalDatabase::initialize());
  if (!hub::offline::LocalDatabase::isReady())
    ADD_FAILURE() << "no local database: " << hub::offline::LocalDatabase::lastError().value_or("");
  localDatabase_ = true;
}

void AppHarness::prepare(std::optional<std::string> role, const AppHarnessOptions& options) {
  settleWindow_ = options.settleWindow;
  useScratchFolders();
  network_ = std::make_shared<platform::connectivity::FakeConnectivityChecker>(platform::connectivity::LinkKind::wifi);
  platform::connectivity::ConnectivityChecker::setShared(network_);
  if (options.localDatabase) openLocalDatabase(options.reopenLocalDatabase);
  // The server address chosen the way a user does, so that every client the
  // app makes talks to the fake back end.
  auto& prefs = platform::prefs::Preferences::shared();
  prefs.setString(hub::kApiEndpointPresetKey, "custom");
  prefs.setString(hub::kApiCustomBaseUrlKey, server.baseUrl());
  hub::AppConfig::setRuntimeBaseUrl(server.baseUrl());
  hub::installAppImageLoader();  // as the app does at start
  secrets_ = std::make_shared<hub::test_support::MemorySecrets>();
  hub::TokenStorage::use(secrets_, std::make_shared<hub::test_support::MemoryPrefs>());
  std::vector<platform::ProviderOverride> overrides = options.overrides;
  if (options.syncOnlyWhenAsked)
    overrides.push_back(hub::offline::syncServiceProvider.overrideWith(syncServiceOnlyWhenAsked));
  container_ = std::make_unique<platform::ProviderContainer>(std::move(overrides));
  if (options.storedSession || role) storeSession();
  if (!role) return;
  if (localDatabase_) engine::runUntilComplete(hub::offline::LocalOwner::signIn(1));
  // The session check of the authentication state asks "/auth/me" for the
  // stored session's user: it answers with the same user.
  server.onJson("GET", "/api/v1/auth/me", {{"id", 1}, {"full_name", "Test User"}, {"role", *role}});
  signIn(hub::UserModel{.id = 1, .fullName = "Test User", .role = *role});
  auto& auth = container_->notifier(hub::authProvider);
  // The test starts once the stored session is confirmed, so that the check's
  // answer never arrives in the middle of what the test does.
  try {
    tester.pumpUntil([&] { return auth.sessionChecked(); });
  } catch (const std::exception&) {
    ADD_FAILURE() << "the stored session was never checked";
  }
}

void AppHarness::storeSession() {
  sessionStored_ = true;
  engine::runUntilComplete(hub::TokenStorage::saveTokens("harness-access", 3600, "harness-refresh", 30, true));
}

void AppHarness::signIn(hub::UserModel user) { container_->notifier(hub::authProvider).setSignedIn(std::move(user)); }

platform::Router& AppHarness::router() {
  return ownRouter_ ? *ownRouter_ : *container_->read(hub::routing::routerProvider);
}

void AppHarness::showRoutes(std::vector<platform::RouteNode> routes, const std::string& location, bool dark) {
  tester.mount(engine::SizedBox(std::nullopt, std::nullopt));  // the old router's pages go first
  ownRouter_ = std::make_unique<platform::Router>(
      platform::RouterConfig{.routes = std::move(routes), .initialLocation = location});
  routerShown_ = true;
  show(engine::make<platform::RouterView>(*ownRouter_), dark);
}

std::vector<platform::RouteNode> AppHarness::routeTable() { return hub::routing::buildRouteTable(); }

void AppHarness::go(const std::string& location) {
  router().go(location);
  try {
    tester.pumpUntil([&] { return !router().isNavigating(); });
  } catch (...) {
    ADD_FAILURE() << "stuck at " << router().location() << "\n" << tester.dump();
    throw;
  }
  // Shown once the first location is reached, so that the router's start
  // page (home, for a signed-in user) never builds and loads on the way.
  if (!routerShown_) {
    routerShown_ = true;
    show(engine::make<platform::RouterView>(router()));
  }
  tester.pump();
}

void AppHarness::show(engine::Node page, bool dark) {
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  tester.mount(engine::make<platform::ProviderScope>(
      *container_, hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme, std::move(page))));
  tester.pump();
}

void AppHarness::waitForText(const std::string& text) {
  if (!pumpUntilShown(tester, engine::byText(text)))
    ADD_FAILURE() << "\"" << text << "\" never showed:\n" << tester.dump();
}

void AppHarness::waitFor(const std::string& text) {
  waitForText(text);
  tester.pumpUntilSettled(settleWindow_);
}

void AppHarness::waitForContaining(const std::string& part) {
  if (!pumpUntilShown(tester, engine::byTextContaining(part)))
    ADD_FAILURE() << "no text with \"" << part << "\":\n" << tester.dump();
  tester.pumpUntilSettled(settleWindow_);
}

void AppHarness::waitUntil(const std::function<bool()>& done) {
  try {
    tester.pumpUntil(done);
  } catch (const std::exception&) {
    ADD_FAILURE() << "never came to pass:\n" << tester.dump();
  }
  tester.pumpUntilSettled(settleWindow_);
}

void AppHarness::waitForRequests(const std::string& method, const std::string& path, std::size_t count) {
  try {
    tester.pumpUntil([&] { return requestsTo(method, path) >= count; });
  } catch (const std::exception&) {
    ADD_FAILURE() << count << " " << method << " " << path << " never came:\n" << tester.dump();
    throw;
  }
  settle();
}

void AppHarness::settle() {
  tester.pumpUntilSettled(settleWindow_);
  if (settleWindow_ >= kDefaultSettleWindow) {
    tester.pump(std::chrono::milliseconds(50));
    tester.pumpUntilSettled(settleWindow_);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    engine::drainMainLoop();
    tester.pumpUntilSettled(settleWindow_);
  }
}

std::size_t AppHarness::requestsTo(const std::string& method, const std::string& path) const {
  return sent(method, path).size();
}

std::vector<RecordedRequest> AppHarness::sent(const std::string& method, const std::string& path) const {
  return server.requestsTo(method, "/api/v1" + path);
}

void AppHarness::useRealClock() {
  engine::Clock::setCurrent(nullptr);
  // The stored session's expiry was counted on the tester's clock, which
  // lags the real one: stored again, it is not taken for expired.
  if (sessionStored_) storeSession();
}

platform::sqlite::Rows AppHarness::sql(const std::string& statement, platform::sqlite::Args args) {
  return engine::runUntilComplete(hub::offline::LocalDatabase::database()->rawQuery(statement, std::move(args)));
}

}  // namespace testsupport
