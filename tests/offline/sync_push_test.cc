// The push on a flaky network: deletions whose server record is already
// gone, deleted rows that became conflicts, creates retried after a lost
// answer, rows that were delivered before, rows waiting for their backoff.

#include <gtest/gtest.h>

#include "core/offline/conflict_resolution.h"
#include "core/offline/farm_local_repository.h"
#include "core/offline/product_local_repository.h"
#include "tests/offline/sync_end_to_end_fixture.h"

namespace hub::offline {
namespace {

using namespace testing;

class SyncPush : public SyncEndToEnd {
 protected:
  void SetUp() override {
    SyncEndToEnd::SetUp();
    checker->current = LinkKind::wifi;
  }
  std::string farmWithServerId(std::int64_t serverId) {
    LocalFarm farm;
    farm.name = "Local name";
    farm.serverId = serverId;
    return runUntilComplete(FarmLocalRepository().createLocal(farm)).id;
  }
  std::string productWithServerId(std::int64_t serverId) {
    const std::string id =
        runUntilComplete(ProductLocalRepository().createProduct("Eggs", "Tray", 4.5, 20, "tray", 1, 12)).id;
    sql("UPDATE products SET server_id = ?, name = 'Local name' WHERE id = ?", {serverId, id});
    return id;
  }
  // The row as a local deletion waiting for the push.
  void deleteLocally(const std::string& table, const std::string& id, const std::string& status) {
    sql("UPDATE " + table + " SET deleted_at = 1700000000000, sync_status = ? WHERE id = ?", {status, id});
  }
  json row(const std::string& table, const std::string& id) {
    auto rows = sql("SELECT * FROM " + table + " WHERE id = ?", {id});
    return rows.empty() ? json() : rows[0];
  }
  size_t sent(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, "/api/v1" + path).size();
  }
  void pushOnce() { runUntilComplete(service->syncAll(SyncScope::pushOnly)); }
};

// A record the server no longer has is as deleted as one it just deleted;
// only a real failure keeps the row for the next pass.
TEST_F(SyncPush, ADeleteAnswered404FinishesTheLocalDeletion) {
  struct Case {
    const char* table;
    const char* path;
    std::int64_t serverId;
    const char* status;
    int answer;
    bool kept;
  } const cases[] = {
      {"farms", "/farmers/farms/", 40, "modified", 404, false},
      {"farms", "/farmers/farms/", 41, "modified", 500, true},
      {"products", "/marketplace/products/", 60, "deleted", 404, false},
      {"products", "/marketplace/products/", 61, "deleted", 500, true},
  };
  std::vector<std::string> ids;
  for (const auto& c : cases) {
    const std::string id =
        std::string(c.table) == "farms" ? farmWithServerId(c.serverId) : productWithServerId(c.serverId);
    deleteLocally(c.table, id, c.status);
    ids.push_back(id);
    server.onJson("DELETE", "/api/v1" + std::string(c.path) + std::to_string(c.serverId), {{"detail", "x"}}, c.answer);
  }
  pushOnce();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.answer));
    EXPECT_EQ(sent("DELETE", c.path + std::to_string(c.serverId)), 1u);
    EXPECT_EQ(row(c.table, ids[i]).is_null(), !c.kept);
    EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_id = ?", {ids[i]})[0]["n"], c.kept ? 1 : 0);
  }
  // Nothing is asked again for the rows that are gone.
  server.clearRequests();
  pushOnce();
  EXPECT_EQ(sent("DELETE", "/farmers/farms/40"), 0u);
  EXPECT_EQ(sent("DELETE", "/marketplace/products/60"), 0u);
  EXPECT_EQ(sent("DELETE", "/farmers/farms/41"), 1u);
}

// A local deletion that the pull found older than the server's version:
// keeping the local version sends the deletion, taking the server's shows
// the row again with the server's values.
TEST_F(SyncPush, ADeletedRowInConflictIsSettledEitherWay) {
  auto db = LocalDatabase::databaseIfReady();
  struct Case {
    const char* table;
    const char* path;
    std::int64_t serverId;
    bool keepLocal;
    std::string id;
  } cases[] = {
      {"farms", "/farmers/farms/", 40, true, {}},
      {"farms", "/farmers/farms/", 41, false, {}},
      {"products", "/marketplace/products/", 60, true, {}},
      {"products", "/marketplace/products/", 61, false, {}},
  };
  for (auto& c : cases) {
    c.id = std::string(c.table) == "farms" ? farmWithServerId(c.serverId) : productWithServerId(c.serverId);
    deleteLocally(c.table, c.id, "deleted");
    sql("UPDATE " + std::string(c.table) + " SET sync_status = 'conflict', conflict_data = ? WHERE id = ?",
        {json{{"id", c.serverId}, {"name", "Server name"}, {"updated_at", 1'800'000'000'000}}.dump(), c.id});
    server.onJson("DELETE", "/api/v1" + std::string(c.path) + std::to_string(c.serverId), {{"ok", true}});
    if (c.keepLocal) {
      runUntilComplete(keepLocalVersion(db, c.table, c.id));
    } else {
      runUntilComplete(useServerVersion(db, c.table, c.id, serverVersionOf(row(c.table, c.id)["conflict_data"])));
    }
  }
  pushOnce();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.keepLocal ? " keep local" : " use server"));
    const json stored = row(c.table, c.id);
    if (c.keepLocal) {
      EXPECT_EQ(sent("DELETE", c.path + std::to_string(c.serverId)), 1u);
      EXPECT_TRUE(stored.is_null());
    } else {
      EXPECT_EQ(sent("DELETE", c.path + std::to_string(c.serverId)), 0u);
      ASSERT_FALSE(stored.is_null());
      EXPECT_TRUE(stored["deleted_at"].is_null());
      EXPECT_EQ(stored["sync_status"], "synced");
      EXPECT_EQ(stored["name"], "Server name");
    }
  }
  EXPECT_EQ(runUntilComplete(FarmLocalRepository().getAllLocal()).size(), 1u);
}

// A create retried after a failed attempt looks for the day on the server
// first. Only a record with this row's own figures is its own create; a log
// another device made of the same day is settled by the conflict rule.
TEST_F(SyncPush, ARetriedCreateAdoptsOnlyItsOwnLogFromTheServer) {
  const std::int64_t local = 1'700'000'000'000;
  struct Case {
    int day;
    json record;  // what the server holds for the row's day
    const char* status;
    std::int64_t serverId;
    int eggsKept;
    size_t puts;
  } const cases[] = {
      {5, {{"id", 77}, {"eggs_collected", 5}, {"updated_at", local + 5'000}}, "synced", 77, 5, 0},      // its own
      {6, {{"id", 78}, {"eggs_collected", 40}, {"updated_at", local + 60'000}}, "conflict", 78, 6, 0},  // newer
      {7, {{"id", 79}, {"eggs_collected", 41}, {"updated_at", local - 60'000}}, "synced", 79, 7, 1},    // older
  };
  json items = json::array();
  std::vector<std::string> ids;
  for (const auto& c : cases) {
    ids.push_back(saveOffline(c.day));
    json record = c.record;
    record["log_date"] = "2026-12-0" + std::to_string(c.day);
    record["group_id"] = nullptr;
    items.push_back(record);
  }
  // Left "syncing" by a process that was stopped while the creates were away.
  sql("UPDATE daily_farm_log_outbox SET sync_status = 'syncing', updated_at = ?", {local});
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [&](const RecordedRequest&) {
    return Reply::json({{"items", items}, {"total", items.size()}});
  });
  server.on("PUT", "/api/v1/farmers/farms/12/daily-logs/:id", [](const RecordedRequest& r) {
    json body = r.json();
    body["id"] = std::stoll(r.param("id"));
    return Reply::json(body);
  });
  pushOnce();
  EXPECT_EQ(posts(), 0u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE("day " + std::to_string(c.day));
    const json stored = row("daily_farm_log_outbox", ids[i]);
    EXPECT_EQ(stored["sync_status"], c.status);
    EXPECT_EQ(stored["server_id"], c.serverId);
    EXPECT_EQ(json::parse(stored["payload_json"].get<std::string>())["eggs_collected"], c.eggsKept);
    auto puts = server.requestsTo("PUT", "/api/v1/farmers/farms/12/daily-logs/" + std::to_string(c.serverId));
    ASSERT_EQ(puts.size(), c.puts);
    if (c.puts) {
      EXPECT_EQ(puts[0].json()["eggs_collected"], c.eggsKept);
    }
  }
  const json conflict = row("daily_farm_log_outbox", ids[1]);
  EXPECT_EQ(json::parse(conflict["conflict_data"].get<std::string>())["eggs_collected"], 40);

  // Keeping this device's figures sends them as an update of the other log.
  runUntilComplete(keepLocalVersion(LocalDatabase::databaseIfReady(), "daily_farm_log_outbox", ids[1]));
  pushOnce();
  auto puts = server.requestsTo("PUT", "/api/v1/farmers/farms/12/daily-logs/78");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json()["eggs_collected"], 6);
  EXPECT_EQ(row("daily_farm_log_outbox", ids[1])["sync_status"], "synced");
  EXPECT_EQ(posts(), 0u);
}

// Child records have no update on the wire (manual distributions are one
// PUT of the whole list): a child that already has its server id is settled
// without another create, whatever marked it for the push.
TEST_F(SyncPush, DeliveredCollaborationChildrenAreNeverCreatedAgain) {
  struct Child {
    const char* table;
    json columns;
  } const children[] = {
      {"collaboration_contributions", {{"contribution_type", "feed"}, {"value_amount", 10}}},
      {"collaboration_sales", {{"description", "Eggs"}, {"total_revenue", 90}}},
      {"collaboration_expenses", {{"expense_type", "transport"}, {"amount", 5}}},
      {"collaboration_hatch_records", {{"chicks_hatched", 140}}},
      {"collaboration_loss_records", {{"item_type", "chicks"}}},
      {"collaboration_payouts", {{"user_id", 3}, {"amount", 12}}},
      {"collaboration_manual_distributions", {{"items_json", R"([{"user_id":3,"share":1}])"}}},
  };
  const char* statuses[] = {"pending", "modified", "error"};
  for (size_t i = 0; i < std::size(children); ++i) {
    platform::sqlite::Row values = children[i].columns;
    values.update(json{{"id", "child-" + std::to_string(i)},
                       {"server_id", 300 + static_cast<int>(i)},
                       {"collaboration_server_id", 77},
                       {"sync_status", statuses[i % 3]},
                       {"created_at", 1},
                       {"updated_at", 1},
                       {"owner_user_id", 7}});
    runUntilComplete(LocalDatabase::database()->insert(children[i].table, values));
  }
  server.onJson("PUT", "/api/v1/collaborations/77/manual-distribution", {{"ok", true}});
  pushOnce();
  pushOnce();
  for (const auto& r : server.requests()) EXPECT_NE(r.method, "POST") << r.path;
  EXPECT_EQ(sent("PUT", "/collaborations/77/manual-distribution"), 1u);
  for (const auto& c : children)
    EXPECT_EQ(sql(std::string("SELECT sync_status FROM ") + c.table)[0]["sync_status"], "synced") << c.table;
}

// A row whose upload was refused waits out its backoff on the engine's
// clock: passes before that leave it alone, the first one after sends it.
TEST_F(SyncPush, AnErrorRowWaitsForItsBackoff) {
  SyncServiceOptions o = options();
  o.retryBackoff = Millis(30'000);
  SyncService patient(std::move(o));
  const std::string id = saveOffline(8);
  server.failNext(1, 422);
  runUntilComplete(patient.syncAll(SyncScope::pushOnly));
  ASSERT_EQ(status(id), "error");
  ASSERT_EQ(posts(), 1u);

  clock.setNow(clock.now() + Millis(29'000));
  runUntilComplete(patient.syncAll(SyncScope::pushOnly));
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(status(id), "error");

  clock.setNow(clock.now() + Millis(1'000));
  runUntilComplete(patient.syncAll(SyncScope::pushOnly));
  EXPECT_EQ(status(id), "synced");
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs").size(), 1u);  // looked for first
  EXPECT_EQ(posts(), 2u);
}

// Screens that save a row ask for a pass; calls close together make one
// push-only pass that sends the row once.
TEST_F(SyncPush, TwoScheduledSyncsMakeOnePushOnlyPass) {
  std::vector<SyncState> states;
  auto sub = service->stateStream().listen([&](const SyncState& s) { states.push_back(s); });
  const std::string id = saveOffline(9);
  service->scheduleSync();
  clock.advance(Millis(1'000));
  service->scheduleSync();
  clock.advance(Millis(1'999));
  engine::drainMainLoop();
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(posts(), 0u);
  clock.advance(Millis(1));
  finishPass();
  EXPECT_EQ(std::count(states.begin(), states.end(), SyncState::syncing), 1);
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(status(id), "synced");
  EXPECT_EQ(sent("GET", "/farmers/farms"), 0u);  // no pull
  clock.advance(Millis(10'000));
  engine::drainMainLoop();
  EXPECT_EQ(std::count(states.begin(), states.end(), SyncState::syncing), 1);
  EXPECT_EQ(posts(), 1u);
}

}  // namespace
}  // namespace hub::offline
