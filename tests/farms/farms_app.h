/*
 * Runs the farm pages in a test from the router down to a fake HTTP back end. Constructing the app
 * sets up the shared state the pages rely on, namely connectivity, database, owner and tokens, and
 * then a provider container whose API client points at the fake server. start() builds the router
 * and mounts it, after which a test drives `tester`, waits for texts or requests, and reads back
 * what was sent or stored. The destructor takes the pages down before the objects they use and
 * clears the shared state for the next test.
 */
#pragma once
// A signed-in farmer for the farm pages: the real ApiClient against the fake
// back end, a connectivity checker the test sets, a local database of the
// test's own, and a router with the farm rows (pages of other areas are
// stand-ins that name their location).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/network/api_client_provider.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/routing/route_families.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"
#include "memory_stores.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/sqlite/database.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"
#include "tests/support/fake_backend.h"
#include "tests/support/scratch_folders.h"

namespace hub::farms_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;

// The test's own scratch folder (emptied first).
inline fs::path scratchFolder(const std::string& leaf) {
  const char* root = std::getenv("QH_TEST_TMP");
  // Null outside a running test, so this can be called from a test body or fixture but not from a
  // static initializer.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test and leaf together make the path, so tests do not share a folder. A second call
  // with the same leaf in one test empties what the first one left.
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / info->test_suite_name() / info->name() / leaf;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::string writeFile(const fs::path& dir, const std::string& name, const std::string& bytes) {
  const fs::path path = dir / name;
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // its path is returned. Binary mode keeps line-end bytes unchanged.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A 1×1 PNG.
inline const std::string& pngBytes() {
  static const unsigned char bytes[] = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 1, 0, 0, 0,
                                        1, 8, 6, 0, 0, 0, 31, 21, 196, 137, 0, 0, 0, 13, 73, 68, 65, 84, 120, 156, 99,
                                        248, 207, 192, 240, 31, 0, 5, 0, 1, 255, 137, 153, 61, 29, 0, 0, 0, 0, 73, 69,
                                        78, 68, 174, 66, 96, 130};
  // The length is given because the data contains zero bytes, at which a plain C string would end.
  static const std::string png(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return png;
}

// The file selector answers with the queued paths (none left: cancelled).
struct FileSelector {
  std::vector<std::string> picks;
  // The handler keeps `this`, so the object must stay where it was built. It is declared after
  // `picks` and is therefore destroyed first. Each call uses up one path: with two queued, the
  // third call gets null.
  engine::Messenger::ScopedHandler handler{"quorvel_hub/file_selector",
                                           [this](engine::MethodCall) -> engine::Task<Json> {
                                             if (picks.empty()) co_return Json();
                                             Json next = Json::array({picks.front()});
                                             picks.erase(picks.begin());
                                             co_return next;
                                           }};
};

// The body text names the location, so a test can wait for "at /farms/overview" to see that
// navigation arrived.
inline platform::RouteNode stubRoute(std::string path) {
  return platform::route(path, [](engine::BuildContext&, const platform::RouteState& s) {
    return engine::Node(engine::Scaffold({.appBar = engine::AppBar({.titleText = "stub"}), .body = engine::Text("at " + s.location)}));
  });
}

class FarmsApp {
 public:
  testsupport::FakeBackend server;
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  std::shared_ptr<test_support::MemorySecrets> secrets = std::make_shared<test_support::MemorySecrets>();
  std::unique_ptr<platform::ProviderContainer> container;
  std::unique_ptr<platform::Router> router;
  engine::Tester tester;

  explicit FarmsApp(engine::Size window = {1280, 720}) : tester(window) {
    platform::connectivity::ConnectivityChecker::setShared(checker);
    testsupport::useScratchFolders();
    const fs::path db = scratchFolder("db");
    // Must be set before the database is initialized below, so that it opens in this test's
    // folder. Closing first drops a database left open by an earlier test.
    setenv("QH_DATABASE_DIR", db.c_str(), 1);
    engine::runUntilComplete(offline::LocalDatabase::closeForTesting());
    engine::runUntilComplete(offline::LocalDatabase::initialize());
    engine::runUntilComplete(offline::LocalOwner::signIn(1));
    TokenStorage::use(secrets, nullptr);
    engine::runUntilComplete(TokenStorage::saveTokens("access", 3600 * 24, "refresh", 30, true));
    const std::string base = server.baseUrl();
    // The override captures the address by value, so it does not depend on this object or on the
    // local variable.
    container = std::make_unique<platform::ProviderContainer>(std::vector<platform::ProviderOverride>{
        apiClientProvider.overrideWith([base](platform::Ref) { return std::make_shared<ApiClient>(base); })});
    UserModel farmer;
    farmer.id = 1;
    farmer.fullName = "Ada Banda";
    farmer.role = "farmer";
    // The same id 1 is used for the local owner above, so the signed-in user and the local rows
    // belong together.
    container->notifier(authProvider).setSignedIn(farmer);
  }
  ~FarmsApp() {
    // Mounting an empty box removes the pages first. The mounted tree refers to the router and the
    // container, so both must outlive it.
    tester.mount(engine::SizedBox(0, 0));
    router.reset();
    container.reset();
    engine::runUntilComplete(offline::LocalDatabase::closeForTesting());
    offline::LocalOwner::signOut();
    platform::connectivity::ConnectivityChecker::setShared(nullptr);
  }

  void start(std::string location, bool dark = false) {
    auto routes = routing::farmRoutes();
    routes.push_back(stubRoute("/farms/overview"));
    router = std::make_unique<platform::Router>(
        platform::RouterConfig{.routes = std::move(routes), .initialLocation = std::move(location)});
    const auto& themes = theme::AppTheme::defaultTheme();
    tester.mount(platform::ProviderScope(*container, theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   engine::make<platform::RouterView>(*router))));
    settle();
  }

  // The short pump between the two gives answers that arrive a little later a chance to be drawn
  // before the test goes on.
  void settle() {
    tester.pumpUntilSettled();
    tester.pump(std::chrono::milliseconds(50));
    tester.pumpUntilSettled();
  }
  void waitFor(const std::string& text) {
    // A timeout is caught so that the check below can report the missing text with a dump of the
    // screen. The failure is not fatal, and the test runs on.
    try {
      tester.pumpUntil([&] { return tester.exists(engine::byText(text)); });
    } catch (const std::exception&) {
    }
    if (!tester.exists(engine::byText(text))) ADD_FAILURE() << "\"" << text << "\" never showed:\n" << tester.dump();
    tester.pumpUntilSettled();
  }
  void waitForContaining(const std::string& text) {
    try {
      tester.pumpUntil([&] { return tester.exists(engine::byTextContaining(text)); });
    } catch (const std::exception&) {
    }
    if (!tester.exists(engine::byTextContaining(text))) ADD_FAILURE() << "no text with \"" << text << "\":\n" << tester.dump();
    tester.pumpUntilSettled();
  }
  void waitForRequest(const std::string& method, const std::string& path, size_t count = 1) {
    // Counts at least `count` requests, including those already sent before the call. Unlike the
    // text waits, an exception from the pump is not caught here and ends the test.
    tester.pumpUntil([&] { return server.requestsTo(method, "/api/v1" + path).size() >= count; });
    settle();
  }
  std::vector<testsupport::RecordedRequest> sent(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, "/api/v1" + path);
  }
  platform::sqlite::Rows sql(const std::string& statement, platform::sqlite::Args args = {}) {
    // Blocks until the query is done, so a test can check the stored rows directly.
    return engine::runUntilComplete(offline::LocalDatabase::database()->rawQuery(statement, std::move(args)));
  }
};

}  // namespace hub::farms_test
