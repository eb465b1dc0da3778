#pragma once
// A signed-in user of some role over the fake back end (the app's own router
// and route table, tests/support/app_harness) with a local database of the
// test's own, for the farm detail screen and its tabs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "platform/sqlite/database.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::farm_detail_test {

using nlohmann::json;

class FarmDetailApp {
 public:
  explicit FarmDetailApp(std::string role) : app(std::move(role)) {
    const char* root = std::getenv("QH_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp") / "db" / info->test_suite_name() / info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("QH_DATABASE_DIR", dir.c_str(), 1);
    engine::runUntilComplete(offline::LocalDatabase::closeForTesting());
    engine::runUntilComplete(offline::LocalDatabase::initialize());
    engine::runUntilComplete(offline::LocalOwner::signIn(1));
  }
  ~FarmDetailApp() {
    app.tester.mount(engine::SizedBox(0, 0));
    engine::runUntilComplete(offline::LocalDatabase::closeForTesting());
    offline::LocalOwner::signOut();
  }

  testsupport::AppHarness app;

  platform::sqlite::Rows sql(const std::string& statement, platform::sqlite::Args args = {}) {
    return engine::runUntilComplete(offline::LocalDatabase::database()->rawQuery(statement, std::move(args)));
  }
  // A synced local copy of server farm `serverId` (what a pull leaves).
  void cacheFarm(std::int64_t serverId, const std::string& name) {
    sql("INSERT INTO farms (id, server_id, name, location, status, sync_status, created_at, updated_at, owner_user_id) "
        "VALUES (?, ?, ?, 'Dedza', 'active', 'synced', 1, 2, 1)",
        {"local-" + std::to_string(serverId), serverId, name});
  }
  // Pushes `location` over a start page, so that leaving it has somewhere to go.
  void open(const std::string& location) {
    app.go("/start-page");
    engine::detach(app.router().pushAny(location));
    app.tester.pump();
  }
  void settle() {
    app.tester.pumpUntilSettled();
    app.tester.pump(std::chrono::milliseconds(50));
    app.tester.pumpUntilSettled();
  }
};

}  // namespace hub::farm_detail_test
