// Passes against the fake back end on a real local database.

#include <gtest/gtest.h>

#include "core/offline/daily_farm_log_outbox_repository.h"
#include "core/offline/sync_service.h"
#include "engine/async/fake_clock.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/offline/local_store_fixture.h"
#include "tests/support/fake_backend.h"

namespace hub::offline {
namespace {

using engine::Millis;
using nlohmann::json;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;
using testsupport::RecordedRequest;
using testsupport::Reply;

class SyncEndToEnd : public testing::LocalStoreTest {
 protected:
  engine::FakeClock clock;
  engine::FakeClock::Scope scope{clock};
  testsupport::FakeBackend server;
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::none);
  std::unique_ptr<SyncService> service;
  int nextId = 500;

  void SetUp() override {
    LocalStoreTest::SetUp();
    openLocal();
    runUntilComplete(LocalOwner::signIn(7));
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    o.database = [] { return LocalDatabase::databaseIfReady(); };
    o.retryBackoff = Millis(0);
    service = std::make_unique<SyncService>(std::move(o));
    server.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [this](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextId++;
      body["farm_id"] = std::stoll(r.param("farm"));
      if (!body.contains("log_date")) body["log_date"] = "2026-12-03";
      return Reply::json(body);
    });
    server.onJson("GET", "/api/v1/farmers/farms/:farm/daily-logs", {{"items", json::array()}, {"total", 0}});
  }
  void TearDown() override {
    service.reset();
    LocalStoreTest::TearDown();
  }

  std::string saveOffline(int day) {
    auto entry = runUntilComplete(dailyFarmLogOutboxRepository().create(
        12, std::nullopt, platform::DateTime::local(2026, 12, day), {{"eggs_collected", day}}));
    return entry.localId;
  }
  // Waits for the pass that is running (real HTTP, fake timers).
  void finishPass() {
    engine::iterateUntil([&] { return service->state() != SyncState::syncing; }, std::chrono::seconds(20));
  }
  std::string status(const std::string& id) {
    return sql("SELECT sync_status FROM daily_farm_log_outbox WHERE id = ?", {id})[0]["sync_status"];
  }
  size_t posts() const { return server.requestsTo("POST", "/api/v1/farmers/farms/12/daily-logs").size(); }
};

TEST_F(SyncEndToEnd, AnOfflineLogIsPushedOnceTwoSecondsAfterTheNetworkReturns) {
  service->initialize();
  const std::string id = saveOffline(3);
  clock.advance(Millis(0));
  finishPass();
  EXPECT_EQ(posts(), 0u);  // offline: nothing sent
  checker->report(LinkKind::wifi);
  clock.advance(Millis(1'999));
  EXPECT_EQ(service->state(), SyncState::idle);
  clock.advance(Millis(1));
  finishPass();
  ASSERT_EQ(posts(), 1u);
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/farmers/farms/12/daily-logs")[0].headers.get("Idempotency-Key"), id);
  EXPECT_EQ(status(id), "synced");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs WHERE server_id = 500")[0]["n"], 1);
  clock.advance(Millis(300'000));
  finishPass();
  EXPECT_EQ(posts(), 1u);
}

TEST_F(SyncEndToEnd, AnOutageLeavesEveryRowQueuedAndALaterPassDeliversThem) {
  checker->current = LinkKind::wifi;
  const std::string a = saveOffline(1), b = saveOffline(2);
  server.failNext(2, 503);
  EXPECT_EQ(runUntilComplete(service->syncAll(SyncScope::pushOnly)), SyncOutcome::completed);
  EXPECT_EQ(status(a), "pending");
  EXPECT_EQ(status(b), "pending");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs")[0]["n"], 2);
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(status(a), "synced");
  EXPECT_EQ(status(b), "synced");
}

TEST_F(SyncEndToEnd, AnEditWhileTheUploadIsAwayIsNotLost) {
  checker->current = LinkKind::wifi;
  const std::string id = saveOffline(4);
  server.on("POST", "/api/v1/farmers/farms/:farm/daily-logs",
            [](const RecordedRequest& r) { return Reply::json({{"id", 900}}).after(std::chrono::milliseconds(300)); });
  auto pass = service->syncAll(SyncScope::pushOnly);
  engine::iterateUntil([&] { return status(id) == "syncing"; });
  runUntilComplete(dailyFarmLogOutboxRepository().update(12, std::nullopt, id, platform::DateTime::local(2026, 12, 4),
                                                          {{"eggs_collected", 99}}));
  runUntilComplete(pass);
  auto row = sql("SELECT sync_status, server_id, payload_json FROM daily_farm_log_outbox WHERE id = ?", {id})[0];
  EXPECT_EQ(row["sync_status"], "modified");
  EXPECT_EQ(row["server_id"], 900);  // the next pass updates instead of creating again
  EXPECT_EQ(json::parse(row["payload_json"].get<std::string>())["eggs_collected"], 99);
}

TEST_F(SyncEndToEnd, ARowLeftSyncingIsLookedUpBeforeItIsSentAgain) {
  checker->current = LinkKind::wifi;
  const std::string id = saveOffline(5);
  sql("UPDATE daily_farm_log_outbox SET sync_status = 'syncing' WHERE id = ?", {id});
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [](const RecordedRequest&) {
    return Reply::json({{"items", {{{"id", 77}, {"log_date", "2026-12-05"}, {"group_id", nullptr}}}}, {"total", 1}});
  });
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(status(id), "synced");
  EXPECT_EQ(sql("SELECT server_id FROM daily_farm_log_outbox WHERE id = ?", {id})[0]["server_id"], 77);
}

}  // namespace
}  // namespace hub::offline

#include "core/offline/conflict_resolution.h"
#include "core/offline/farm_local_repository.h"

namespace hub::offline {
namespace {

class PullEndToEnd : public SyncEndToEnd {
 protected:
  std::string localFarm(const std::string& status, std::int64_t serverId, std::int64_t updatedAt) {
    LocalFarm farm;
    farm.name = "Local name";
    farm.serverId = serverId;
    auto made = runUntilComplete(FarmLocalRepository().createLocal(farm));
    sql("UPDATE farms SET sync_status = ?, updated_at = ? WHERE id = ?", {status, updatedAt, made.id});
    return made.id;
  }
  json farm(const std::string& id) { return sql("SELECT * FROM farms WHERE id = ?", {id})[0]; }
};

TEST_F(PullEndToEnd, AnOlderLocalEditBecomesAConflictThatEitherChoiceSettles) {
  checker->current = LinkKind::wifi;
  const std::string id = localFarm("modified", 40, 1'000);
  server.onJson("GET", "/api/v1/farmers/farms",
                {{"items", {{{"id", 40}, {"name", "Server name"}, {"updated_at", 5'000}, {"version", 3}}}}});
  server.onJson("PUT", "/api/v1/farmers/farms/40", {{"id", 40}}, 503);  // the edit cannot go up yet
  runUntilComplete(service->syncAll(SyncScope::full));
  json row = farm(id);
  EXPECT_EQ(row["sync_status"], "conflict");
  EXPECT_EQ(row["name"], "Local name");
  EXPECT_EQ(json::parse(row["conflict_data"].get<std::string>())["name"], "Server name");

  auto db = LocalDatabase::databaseIfReady();
  runUntilComplete(useServerVersion(db, "farms", id, serverVersionOf(row["conflict_data"])));
  EXPECT_EQ(farm(id)["name"], "Server name");
  EXPECT_EQ(farm(id)["sync_status"], "synced");

  // The other choice: the local version goes up with the next pass.
  sql("UPDATE farms SET sync_status = 'conflict', conflict_data = '{}' WHERE id = ?", {id});
  runUntilComplete(keepLocalVersion(db, "farms", id));
  server.onJson("PUT", "/api/v1/farmers/farms/40", {{"id", 40}});
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farm(id)["sync_status"], "synced");
  EXPECT_EQ(server.requestsTo("PUT", "/api/v1/farmers/farms/40").back().json()["name"], "Server name");
}

TEST_F(PullEndToEnd, AFarmWithTwoHundredFiftyLogsIsReadInPages) {
  checker->current = LinkKind::wifi;
  localFarm("synced", 12, 1'000);
  server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}});
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    json items = json::array();
    for (int i = (page - 1) * 100; i < std::min(page * 100, 250); ++i)
      items.push_back({{"id", 1000 + i}, {"farm_id", 12}, {"log_date", "2026-08-01"}});
    return Reply::json({{"items", items}, {"total", 250}});
  });
  runUntilComplete(service->syncAll(SyncScope::full));
  auto gets = server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs");
  ASSERT_EQ(gets.size(), 3u);
  EXPECT_TRUE(gets[0].queryParam("start_date").has_value());
  EXPECT_EQ(gets[2].queryParam("page"), "3");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs")[0]["n"], 250);

  // The next pull asks for changes since the start of this one, less the margin.
  runUntilComplete(service->syncAll(SyncScope::full));
  gets = server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs");
  EXPECT_FALSE(gets[3].queryParam("start_date").has_value());
  EXPECT_TRUE(gets[3].queryParam("updated_since").has_value());
}

}  // namespace
}  // namespace hub::offline
