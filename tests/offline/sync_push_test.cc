// The push on a flaky network: deletions whose server record is already
// gone, deleted rows that became conflicts, creates retried after a lost
// answer, rows that were delivered before, rows waiting for their backoff.

#include <gtest/gtest.h>

#include "core/offline/conflict_resolution.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "features/farms/data/farm_local_repository.h"
#include "features/marketplace/data/product_local_repository.h"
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
    const std::string id = runUntilComplete(ProductLocalRepository().createProduct(
                                                "Eggs", "Tray", *DecimalAmount::parse("4.5"), 20, "tray", 1, 12))
                               .id;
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
// first. What identifies the log decides whether it is the row's own create
// (its farm, day and group, a creation no earlier than the row's, and no
// other local row holding it); its figures are data, so a record the server
// trimmed or rounded is adopted as it stands. A log another device made of
// the same day is settled by the conflict rule.
TEST_F(SyncPush, ARetriedCreateAdoptsOnlyItsOwnLogFromTheServer) {
  const std::int64_t local = 1'700'000'000'000;
  const std::int64_t before = local - 3'600'000;  // made an hour before this device's row
  struct Case {
    int day;
    json record;  // what the server holds for the row's day
    const char* status;
    std::int64_t serverId;
    int eggsKept;
    size_t puts;
  } const cases[] = {
      {5, {{"id", 77}, {"eggs_collected", 5}, {"updated_at", local + 5'000}}, "synced", 77, 5, 0},  // its own
      {6,
       {{"id", 78}, {"eggs_collected", 40}, {"created_at", before}, {"updated_at", local + 60'000}},
       "conflict",
       78,
       6,
       0},  // another device's, newer
      {7,
       {{"id", 79}, {"eggs_collected", 41}, {"created_at", before}, {"updated_at", local - 60'000}},
       "synced",
       79,
       7,
       1},  // another device's, older
      {8,
       {{"id", 80},
        {"eggs_collected", 8},
        {"notes", "Rain"},
        {"feed_quantity", 2.35},
        {"created_at", local + 4'000},
        {"updated_at", local + 5'000}},
       "synced",
       80,
       8,
       0},  // its own, trimmed and rounded by the server
  };
  json items = json::array();
  std::vector<std::string> ids;
  for (const auto& c : cases) {
    ids.push_back(saveOffline(c.day));
    json record = c.record;
    record["log_date"] = "2026-12-0" + std::to_string(c.day);
    record["group_id"] = nullptr;
    record["farm_id"] = 12;
    items.push_back(record);
  }
  sql("UPDATE daily_farm_log_outbox SET payload_json = ? WHERE id = ?",
      {json{{"eggs_collected", 8}, {"notes", " Rain "}, {"feed_quantity", 2.345}}.dump(), ids[3]});
  // Left "syncing" by a process that was stopped while the creates were away.
  sql("UPDATE daily_farm_log_outbox SET sync_status = 'syncing', created_at = ?, updated_at = ?", {local, local});
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [&](const RecordedRequest&) {
    return Reply::json({{"items", items}, {"total", items.size()}});
  });
  server.on("PUT", "/api/v1/farmers/farms/12/daily-logs/:id", [](const RecordedRequest& r) {
    json body = r.json();
    body["id"] = std::stoll(r.param("id"));
    body["farm_id"] = 12;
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
  // The adopted record is the row's data from now on.
  const json adopted = json::parse(row("daily_farm_log_outbox", ids[3])["payload_json"].get<std::string>());
  EXPECT_EQ(adopted["notes"], "Rain");
  EXPECT_EQ(adopted["feed_quantity"], 2.35);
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

// A child whose collaboration reached the server without handing it the
// server id (a process stopped between the two writes of an older build)
// takes the id from its parent and goes up in the next pass.
TEST_F(SyncPush, AStrandedCollaborationChildIsLinkedAndSent) {
  auto db = LocalDatabase::database();
  runUntilComplete(db->insert("collaborations", {{"id", "parent"},
                                                 {"server_id", 77},
                                                 {"name", "Hatchery"},
                                                 {"purpose", "Eggs"},
                                                 {"sync_status", "synced"},
                                                 {"created_at", 1},
                                                 {"updated_at", 1},
                                                 {"owner_user_id", 7}}));
  for (const char* id : {"stranded", "orphan"})
    runUntilComplete(db->insert("collaboration_contributions",
                                {{"id", id},
                                 {"collaboration_local_id", std::string(id) == "orphan" ? "gone" : "parent"},
                                 {"contribution_type", "feed"},
                                 {"value_amount", 10},
                                 {"sync_status", "pending"},
                                 {"created_at", 1},
                                 {"updated_at", 1},
                                 {"owner_user_id", 7}}));
  server.on("POST", "/api/v1/collaborations/77/contributions", [this](const RecordedRequest&) {
    return Reply::json({{"id", nextId++}});
  });
  pushOnce();
  EXPECT_EQ(sent("POST", "/collaborations/77/contributions"), 1u);
  EXPECT_EQ(row("collaboration_contributions", "stranded")["sync_status"], "synced");
  EXPECT_EQ(row("collaboration_contributions", "stranded")["collaboration_server_id"], 77);
  // A child whose parent is not here waits as before.
  EXPECT_EQ(row("collaboration_contributions", "orphan")["sync_status"], "pending");
  EXPECT_TRUE(row("collaboration_contributions", "orphan")["collaboration_server_id"].is_null());
}

// A collaboration created offline hands its new server id to its children in
// the same write that records its own, and they follow in the same pass.
TEST_F(SyncPush, ANewCollaborationTakesItsChildrenAlong) {
  auto db = LocalDatabase::database();
  runUntilComplete(db->insert("collaborations", {{"id", "parent"},
                                                 {"name", "Hatchery"},
                                                 {"purpose", "Eggs"},
                                                 {"sync_status", "pending"},
                                                 {"created_at", 1},
                                                 {"updated_at", 1},
                                                 {"owner_user_id", 7}}));
  runUntilComplete(db->insert("collaboration_sales", {{"id", "sale"},
                                                      {"collaboration_local_id", "parent"},
                                                      {"description", "Trays"},
                                                      {"total_revenue", 90},
                                                      {"sync_status", "pending"},
                                                      {"created_at", 1},
                                                      {"updated_at", 1},
                                                      {"owner_user_id", 7}}));
  server.onJson("POST", "/api/v1/collaborations/", {{"id", 88}, {"version", 2}});
  server.onJson("POST", "/api/v1/collaborations/88/sales", {{"id", 301}});
  pushOnce();
  EXPECT_EQ(row("collaborations", "parent")["server_id"], 88);
  EXPECT_EQ(row("collaborations", "parent")["server_version"], 2);
  EXPECT_EQ(row("collaboration_sales", "sale")["collaboration_server_id"], 88);
  EXPECT_EQ(row("collaboration_sales", "sale")["sync_status"], "synced");
  EXPECT_EQ(sent("POST", "/collaborations/88/sales"), 1u);
}

// The parent's success and its children's link are one write: when the
// link cannot be written, the parent's id is not recorded either, so no
// child is left behind a parent that looks delivered.
TEST_F(SyncPush, ACollaborationIsNeverRecordedWithoutItsChildrensLink) {
  auto db = LocalDatabase::database();
  runUntilComplete(db->insert("collaborations", {{"id", "parent"},
                                                 {"name", "Hatchery"},
                                                 {"purpose", "Eggs"},
                                                 {"sync_status", "pending"},
                                                 {"created_at", 1},
                                                 {"updated_at", 1},
                                                 {"owner_user_id", 7}}));
  runUntilComplete(db->insert("collaboration_payouts", {{"id", "payout"},
                                                        {"collaboration_local_id", "parent"},
                                                        {"user_id", 3},
                                                        {"amount", 12},
                                                        {"sync_status", "pending"},
                                                        {"created_at", 1},
                                                        {"updated_at", 1},
                                                        {"owner_user_id", 7}}));
  sql("CREATE TRIGGER refuse_link BEFORE UPDATE OF collaboration_server_id ON collaboration_payouts "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  server.onJson("POST", "/api/v1/collaborations/", {{"id", 88}});
  pushOnce();
  EXPECT_TRUE(row("collaborations", "parent")["server_id"].is_null());
  EXPECT_EQ(row("collaborations", "parent")["sync_status"], "error");
  EXPECT_TRUE(row("collaboration_payouts", "payout")["collaboration_server_id"].is_null());
}

// A farm, a CRM lead and a daily log the server refuses (4xx) stay, shown as
// "error", and are sent again at the next pass, then after 5 minutes, an
// hour and six hours, one failure log row per attempt; an edit is sent at
// the next pass. A server error (5xx) says nothing about the record and
// never makes a row wait.
TEST_F(SyncPush, RefusedRowsBackOffAndStayVisibleAsErrors) {
  SyncServiceOptions o = options();
  o.retryBackoff = SyncServiceOptions().retryBackoff;  // the app's schedule
  SyncService patient(std::move(o));
  const std::string farm = runUntilComplete(FarmLocalRepository().createFarm("Refused farm")).id;
  runUntilComplete(crmLeadLocalRepository().createLocal({{"name", "Refused lead"}}));
  const std::string lead = sql("SELECT id FROM crm_leads")[0]["id"];
  const std::string log = saveOffline(8);
  server.onJson("POST", "/api/v1/farmers/farms", {{"detail", "Invalid farm"}}, 422);
  // A farm create refused before is looked up first; none holds it.
  server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}, {"total", 0}});
  server.onJson("POST", "/api/v1/crm/leads", {{"detail", "Invalid lead"}}, 400);
  server.onJson("POST", "/api/v1/farmers/farms/12/daily-logs", {{"detail", "Invalid log"}}, 422);
  const auto attempts = [&] {
    return std::vector<size_t>{sent("POST", "/farmers/farms"), sent("POST", "/crm/leads"), posts()};
  };
  const auto logs = [&](const std::string& id) {
    return sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_id = ?", {id})[0]["n"].get<size_t>();
  };
  const auto pass = [&](std::int64_t afterMillis) {
    clock.setNow(clock.now() + Millis(afterMillis));
    runUntilComplete(patient.syncAll(SyncScope::pushOnly));
  };
  struct Step {
    std::int64_t after;
    size_t sentSoFar;
  } const steps[] = {
      {0, 1},           // refused
      {0, 2},           // the next pass tries once more
      {0, 2},           // then it waits 5 minutes
      {299'000, 2},     //
      {1'000, 3},       //
      {3'599'000, 3},   // an hour
      {1'000, 4},       //
      {21'599'000, 4},  // six hours
      {1'000, 5},       //
      {21'600'000, 6},  // and six hours from then on
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("pass " + std::to_string(i));
    pass(steps[i].after);
    EXPECT_EQ(attempts(), std::vector<size_t>(3, steps[i].sentSoFar));
    EXPECT_EQ(sql("SELECT sync_status FROM farms WHERE id = ?", {farm})[0]["sync_status"], "error");
    EXPECT_EQ(sql("SELECT sync_status FROM crm_leads WHERE id = ?", {lead})[0]["sync_status"], "error");
    EXPECT_EQ(status(log), "error");
    EXPECT_EQ(logs(farm), steps[i].sentSoFar);
    EXPECT_EQ(logs(lead), steps[i].sentSoFar);
  }
  EXPECT_EQ(runUntilComplete(FarmLocalRepository().getAllLocal()).size(), 1u);

  // An edit is a new version: it goes at the next pass, and is accepted.
  clock.setNow(clock.now() + Millis(1'000));
  runUntilComplete(crmLeadLocalRepository().updateLocal(lead, {{"name", "Better lead"}}));
  server.on("POST", "/api/v1/crm/leads", [](const RecordedRequest& r) {
    json body = r.json();
    body["id"] = 91;
    return Reply::json(body);
  });
  pass(0);
  EXPECT_EQ(sent("POST", "/crm/leads"), 7u);
  EXPECT_EQ(sql("SELECT sync_status FROM crm_leads WHERE id = ?", {lead})[0]["sync_status"], "synced");
  EXPECT_EQ(sent("POST", "/farmers/farms"), 6u);

  // Unavailable is not refused: a 5xx leaves the row as it was, without a wait.
  const std::string other = runUntilComplete(FarmLocalRepository().createFarm("Busy farm")).id;
  server.onJson("POST", "/api/v1/farmers/farms", {{"detail", "busy"}}, 503);
  for (int i = 0; i < 3; ++i) pass(1'000);
  EXPECT_EQ(sql("SELECT sync_status FROM farms WHERE id = ?", {other})[0]["sync_status"], "pending");
  EXPECT_GE(logs(other), 3u);
}

// The failure log stays bounded: rows older than 30 days go, and of the rest
// only each account's newest thousand stay; another account's few older
// failures are not pushed out by this one's many.
TEST_F(SyncPush, TheFailureLogIsPrunedByAgeAndCount) {
  const std::int64_t now = engine::Clock::current().nowMillis();
  platform::sqlite::Batch batch;
  for (int i = 0; i < 1'200; ++i)
    batch.insert("sync_logs", {{"entity_type", "farms"},
                               {"entity_id", "f" + std::to_string(i)},
                               {"action", "sync"},
                               {"status", "error"},
                               {"created_at", now - 1'000 - i},
                               {"owner_user_id", 7}});
  batch.insert("sync_logs", {{"entity_type", "farms"},
                             {"entity_id", "old"},
                             {"action", "sync"},
                             {"status", "error"},
                             {"created_at", now - 31LL * 24 * 3'600'000},
                             {"owner_user_id", 7}});
  for (int i = 0; i < 3; ++i)
    batch.insert("sync_logs", {{"entity_type", "farms"},
                               {"entity_id", "other" + std::to_string(i)},
                               {"action", "sync"},
                               {"status", "error"},
                               {"created_at", now - 10'000 - i},
                               {"owner_user_id", 8}});
  runUntilComplete(LocalDatabase::database()->commitBatch(std::move(batch)));
  pushOnce();
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE owner_user_id = 7")[0]["n"], 1'000);
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE owner_user_id = 8")[0]["n"], 3);
  EXPECT_TRUE(sql("SELECT id FROM sync_logs WHERE entity_id IN ('old', 'f1000')").empty());
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_id = 'f999'")[0]["n"], 1);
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
