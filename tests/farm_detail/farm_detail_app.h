#pragma once
// A signed-in user of some role over the fake back end (the app's own router
// and route table, tests/support/app_harness) with a local database of the
// test's own, for the farm detail screen and its tabs.

#include <gtest/gtest.h>

#include <string>

#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "engine/ui/ui.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::farm_detail_test {

using nlohmann::json;

class FarmDetailApp {
 public:
  explicit FarmDetailApp(std::string role) : app(std::move(role), {.localDatabase = true}) {}

  testsupport::AppHarness app;

  platform::sqlite::Rows sql(const std::string& statement, platform::sqlite::Args args = {}) {
    return app.sql(statement, std::move(args));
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
  void settle() { app.settle(); }
};

}  // namespace hub::farm_detail_test
