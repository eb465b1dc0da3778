#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>

#include "core/network/api_client_provider.h"
#include "core/offline/farm_local_repository.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/routing/route_families.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "memory_stores.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/scratch_folders.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

// The farm list (one farm waiting for the sync, two from the server) and the
// farm form, each in a real window.
void shoot(const std::string& location, bool dark, const std::string& name) {
  testsupport::FakeBackend server;
  server.onJson(
      "GET", "/api/v1/farmers/farms",
      {{"items",
        {{{"id", 4}, {"name", "Chikondi Layers"}, {"location", "Dedza"}, {"status", "active"}, {"total_area", 12.5}},
         {{"id", 9}, {"name", "Lakeside Broilers"}, {"location", "Mangochi"}, {"status", "pending"}}}}});
  platform::ProviderContainer container({hub::apiClientProvider.overrideWith(
      [base = server.baseUrl()](platform::Ref) { return std::make_shared<hub::ApiClient>(base); })});
  hub::UserModel farmer;
  farmer.id = 1;
  farmer.fullName = "Chikondi Phiri";
  farmer.role = "farmer";
  container.notifier(hub::authProvider).setSignedIn(farmer);
  std::vector<platform::RouteNode> routes = hub::routing::farmRoutes();
  platform::Router router({.routes = std::move(routes), .initialLocation = location});
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(
      container, hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme, make<platform::RouterView>(router))));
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
  const char* tmp = g_getenv("QH_TEST_TMP");
  const std::string db = std::string(tmp ? tmp : g_get_tmp_dir()) + "/farms-gtk-db";
  std::filesystem::remove_all(db);
  std::filesystem::create_directories(db);
  testsupport::useScratchFolders();
  g_setenv("QH_DATABASE_DIR", db.c_str(), TRUE);
  platform::connectivity::ConnectivityChecker::setShared(
      std::make_shared<platform::connectivity::FakeConnectivityChecker>(platform::connectivity::LinkKind::none));
  hub::TokenStorage::use(std::make_shared<hub::test_support::MemorySecrets>(), nullptr);
  engine::runUntilComplete(hub::TokenStorage::saveTokens("access", 3600, "refresh", 30, true));
  engine::runUntilComplete(hub::offline::LocalDatabase::initialize());
  engine::runUntilComplete(hub::offline::LocalOwner::signIn(1));
  engine::runUntilComplete(hub::offline::FarmLocalRepository().createFarm("Hilltop Hatchery", std::nullopt, "Zomba",
                                                                          std::nullopt, std::nullopt, 3.0));
  for (bool dark : {false, true}) {
    shoot("/farms", dark, "farm_list");
    shoot("/farms/new", dark, "farm_form");
  }
  engine::runUntilComplete(hub::offline::LocalDatabase::closeForTesting());
  platform::connectivity::ConnectivityChecker::setShared(nullptr);
}

}  // namespace
