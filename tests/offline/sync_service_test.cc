#include "core/offline/sync_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/offline/sync_state.h"
#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "features/daily_logs/data/daily_log_pull.h"
#include "features/farms/data/farm_catch_up.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/offline/local_store_fixture.h"
#include "tests/support/fake_backend.h"

namespace hub::offline {
namespace {

using engine::Millis;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;

// The timers and the one-pass rule, without a database: every pass is only
// its connectivity question, so passes are counted by their "syncing" state.
class SyncTimers : public ::testing::Test {
 protected:
  engine::FakeClock clock;
  engine::FakeClock::Scope scope{clock};
  testsupport::FakeBackend server;
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  bool signedIn = true;
  std::unique_ptr<SyncService> service;
  std::vector<SyncState> states;
  platform::Subscription sub;

  void make(bool initialize = true) {
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    o.isSignedIn = [this] { return signedIn; };
    service = std::make_unique<SyncService>(std::move(o));
    sub = service->stateStream().listen([this](const SyncState& s) { states.push_back(s); });
    if (initialize) service->initialize();
  }
  int passes() const { return static_cast<int>(std::count(states.begin(), states.end(), SyncState::syncing)); }
  void advance(int ms) {
    clock.advance(Millis(ms));
    engine::drainMainLoop();
  }
};

TEST_F(SyncTimers, FirstPassAtOnceThenEveryFiveMinutes) {
  make();
  advance(0);
  EXPECT_EQ(passes(), 1);
  EXPECT_EQ(service->state(), SyncState::idle);
  // The first connectivity answer is a network return as well.
  advance(2'000);
  EXPECT_EQ(passes(), 2);
  advance(297'000);
  EXPECT_EQ(passes(), 2);
  advance(1'000);
  EXPECT_EQ(passes(), 3);
}

TEST_F(SyncTimers, TwoScheduleCallsMakeOnePassTwoSecondsAfterTheLast) {
  make(false);
  service->scheduleSync();
  advance(1'000);
  service->scheduleSync();
  advance(1'999);
  EXPECT_EQ(passes(), 0);
  advance(1);
  EXPECT_EQ(passes(), 1);
  advance(10'000);
  EXPECT_EQ(passes(), 1);
}

TEST_F(SyncTimers, NetworkReturnStartsAPassTwoSecondsAfterTheLastOnlineReport) {
  make();
  advance(2'000);
  ASSERT_EQ(passes(), 2);
  checker->report(LinkKind::none);
  advance(5'000);
  EXPECT_EQ(passes(), 2);
  checker->report(LinkKind::wifi);
  advance(1'000);
  checker->report(LinkKind::ethernet);
  advance(1'999);
  EXPECT_EQ(passes(), 2);
  advance(1);
  EXPECT_EQ(passes(), 3);
}

// A network return that comes while a pass runs is not lost: one more pass
// follows it, so what went offline is pushed now, not at the next tick.
TEST_F(SyncTimers, ANetworkReturnWhileAPassRunsStartsOneMoreAfterIt) {
  make();
  advance(2'000);
  ASSERT_EQ(passes(), 2);
  checker->gate.emplace();
  service->scheduleSync();
  advance(2'000);  // a pass, held at its connectivity question
  ASSERT_EQ(passes(), 3);
  checker->report(LinkKind::ethernet);
  advance(2'000);  // the network return, while that pass runs
  EXPECT_EQ(passes(), 3);
  checker->gate->resolve();
  checker->gate.reset();
  advance(0);
  EXPECT_EQ(passes(), 4);
  advance(10'000);
  EXPECT_EQ(passes(), 4);
}

TEST_F(SyncTimers, OfflineOrSignedOutSyncSaysSoAndEndsIdle) {
  make(false);
  checker->current = LinkKind::none;
  EXPECT_EQ(engine::runUntilComplete(service->syncAll(SyncScope::full)), SyncOutcome::offline);
  EXPECT_EQ(service->state(), SyncState::idle);
  checker->current = LinkKind::wifi;
  signedIn = false;
  EXPECT_EQ(engine::runUntilComplete(service->syncAll(SyncScope::full)), SyncOutcome::signedOut);
  signedIn = true;
  EXPECT_EQ(engine::runUntilComplete(service->syncAll(SyncScope::full)), SyncOutcome::completed);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SyncTimers, APassThatOutlivesItsLimitFailsAndKeepsOthersOutUntilItEnds) {
  make(false);
  checker->gate.emplace();
  auto first = service->syncAll(SyncScope::full);
  advance(10);
  EXPECT_EQ(engine::runUntilComplete(service->syncAll(SyncScope::full)), SyncOutcome::alreadyRunning);
  advance(90'000);
  ASSERT_TRUE(first.isReady());
  EXPECT_THROW(first.result(), SyncTimeoutError);
  EXPECT_EQ(service->state(), SyncState::error);
  // The abandoned pass has not stopped yet: no second pass beside it.
  EXPECT_EQ(engine::runUntilComplete(service->syncAll(SyncScope::full)), SyncOutcome::alreadyRunning);
  checker->gate->resolve();
  checker->gate.reset();
  advance(0);
  EXPECT_EQ(engine::runUntilComplete(service->syncAll(SyncScope::full)), SyncOutcome::completed);
  EXPECT_EQ(service->state(), SyncState::idle);
}

// Unlike a failed pass, one that timed out leaves the timers running: the
// next tick after it has ended tries again.
TEST_F(SyncTimers, AfterATimedOutPassTheNextTickStartsAPass) {
  make();
  checker->gate.emplace();
  advance(0);
  advance(90'000);
  EXPECT_EQ(service->state(), SyncState::error);
  checker->gate->resolve();
  checker->gate.reset();
  // The first connectivity answer came while it ran: its network return
  // starts one pass as soon as the abandoned one has really ended.
  advance(0);
  EXPECT_EQ(passes(), 2);
  advance(210'000);
  EXPECT_EQ(passes(), 3);
  EXPECT_EQ(service->state(), SyncState::idle);
}

TEST_F(SyncTimers, AfterAFailedPassOnlyARequestStartsTheNext) {
  make();
  checker->queryError = "no bus";
  advance(0);
  EXPECT_EQ(service->state(), SyncState::error);
  checker->queryError.reset();
  advance(300'000);  // the periodic tick stays quiet in error
  EXPECT_EQ(passes(), 1);
  service->scheduleSync();
  advance(2'000);
  EXPECT_EQ(passes(), 2);
  EXPECT_EQ(service->state(), SyncState::idle);
}

TEST_F(SyncTimers, ANewListenerHearsOnlyLaterChanges) {
  make(false);
  engine::runUntilComplete(service->syncAll(SyncScope::pushOnly));
  std::vector<SyncState> late;
  auto s = service->stateStream().listen([&](const SyncState& v) { late.push_back(v); });
  EXPECT_TRUE(late.empty());
  engine::runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(late, (std::vector{SyncState::syncing, SyncState::idle}));
}

TEST_F(SyncTimers, DisposeStopsEveryTimer) {
  make();
  service->scheduleSync();
  service->dispose();
  advance(600'000);
  checker->report(LinkKind::wifi);
  advance(5'000);
  EXPECT_EQ(passes(), 0);
}

// The on-device tools' catch-up, outside any pass, on a real local database.
class SyncCatchUp : public testing::LocalStoreTest {
 protected:
  testsupport::FakeBackend server;
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  bool signedIn = true;
  bool withDatabase = true;
  std::unique_ptr<SyncService> service;

  void SetUp() override {
    LocalStoreTest::SetUp();
    openLocal();
    engine::runUntilComplete(LocalOwner::signIn(7));
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    o.isSignedIn = [this] { return signedIn; };
    o.database = [this] { return withDatabase ? LocalDatabase::databaseIfReady() : nullptr; };
    service = std::make_unique<SyncService>(std::move(o));
  }
  void TearDown() override {
    service.reset();
    LocalStoreTest::TearDown();
  }
  static nlohmann::json farms(std::initializer_list<int> ids) {
    nlohmann::json items = nlohmann::json::array();
    for (int id : ids) items.push_back({{"id", id}, {"name", "Farm " + std::to_string(id)}, {"updated_at", 5'000}});
    return {{"items", items}, {"total", items.size()}};
  }
  std::string failureOf(engine::Task<int> task) {
    try {
      engine::runUntilComplete(std::move(task));
    } catch (const SyncStateError& e) {
      return e.what();
    }
    return "no failure";
  }
};

TEST_F(SyncCatchUp, EnsuringTheFarmsSaysWhyItCannot) {
  checker->current = LinkKind::none;
  EXPECT_EQ(failureOf(farms::ensureFarmsCachedFromServer(*service)), "offline");
  signedIn = false;
  EXPECT_EQ(failureOf(farms::ensureFarmsCachedFromServer(*service)), "Sign in again to sync your farms for AI Tools.");
  withDatabase = false;
  EXPECT_EQ(failureOf(farms::ensureFarmsCachedFromServer(*service)),
            "Local storage is not available on this platform.");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SyncCatchUp, EnsuringTheFarmsPullsThemAndAsksTheListOnlyWhenThePullLeftNone) {
  // The pull finds the farms: that one request is all.
  server.onJson("GET", "/api/v1/farmers/farms", farms({1, 2}));
  EXPECT_EQ(engine::runUntilComplete(farms::ensureFarmsCachedFromServer(*service)), 2);
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/farmers/farms").size(), 1u);

  // Changes since the mark bring none and the farms were deleted here: the
  // first page of the list is read and merged.
  sql("UPDATE farms SET deleted_at = 1");
  sql("DELETE FROM farms");
  server.on("GET", "/api/v1/farmers/farms", [](const testsupport::RecordedRequest& r) {
    if (r.queryParam("updated_since")) return testsupport::Reply::json(farms({}));
    EXPECT_EQ(r.queryParam("page"), "1");
    EXPECT_EQ(r.queryParam("page_size"), "100");
    return testsupport::Reply::json(farms({3, 4, 5}));
  });
  EXPECT_EQ(engine::runUntilComplete(farms::ensureFarmsCachedFromServer(*service)), 3);

  // A failing list request fails the call.
  sql("DELETE FROM farms");
  server.on("GET", "/api/v1/farmers/farms", [](const testsupport::RecordedRequest& r) {
    if (r.queryParam("updated_since")) return testsupport::Reply::json(farms({}));
    return testsupport::Reply::withStatus(500);
  });
  EXPECT_ANY_THROW(engine::runUntilComplete(farms::ensureFarmsCachedFromServer(*service)));
}

// Lists reload when a pass changed their table, and only then.
TEST_F(SyncCatchUp, APassAnnouncesTheTablesWhoseRowsItChanged) {
  std::vector<std::set<std::string>> heard;
  auto listening = service->changedTablesStream().listen([&](const auto& tables) { heard.push_back(tables); });
  server.onJson("GET", "/api/v1/farmers/farms", farms({1, 2}));
  engine::runUntilComplete(service->syncAll(SyncScope::full));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].count("farms"));

  // Nothing new for the farms: whatever else the pass wrote, they are not named.
  server.onJson("GET", "/api/v1/farmers/farms", farms({}));
  engine::runUntilComplete(service->syncAll(SyncScope::full));
  for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_FALSE(heard[i].count("farms"));

  // A farm saved on this device is pushed: the pass names the farms again.
  sql("INSERT INTO farms (id, name, sync_status, created_at, updated_at, owner_user_id) "
      "VALUES ('f-9', 'New', 'pending', 1, 1, 7)");
  server.onJson("POST", "/api/v1/farmers/farms", {{"id", 9}, {"name", "New"}, {"updated_at", 6'000}});
  heard.clear();
  engine::runUntilComplete(service->syncAll(SyncScope::pushOnly));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].count("farms"));
}

// A backfill reads the whole window even when the farm's mark says it was
// pulled, pages until "total" and leaves the mark.
TEST_F(SyncCatchUp, ABackfillReadsTheWholeWindowAndLeavesTheMark) {
  sql("INSERT INTO sync_metadata (entity_type, last_sync_at, last_sync_status, created_at, updated_at, owner_user_id) "
      "VALUES ('daily_farm_logs:12', 1000, 'success', 1, 1, 7)");
  server.on("GET", "/api/v1/farmers/farms/12/daily-logs", [](const testsupport::RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    nlohmann::json items = nlohmann::json::array();
    for (int i = (page - 1) * 100; i < std::min(page * 100, 150); ++i)
      items.push_back({{"id", 900 + i}, {"farm_id", 12}, {"log_date", "2026-08-01"}});
    return testsupport::Reply::json({{"items", items}, {"total", 150}});
  });
  engine::runUntilComplete(daily_logs::backfillDailyLogsForFarm(*service, 12));
  auto gets = server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs");
  ASSERT_EQ(gets.size(), 2u);
  for (const auto& get : gets) {
    EXPECT_TRUE(get.queryParam("start_date"));
    EXPECT_FALSE(get.queryParam("updated_since"));
  }
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs")[0]["n"], 150);
  EXPECT_EQ(sql("SELECT last_sync_at FROM sync_metadata WHERE entity_type = 'daily_farm_logs:12'")[0]["last_sync_at"],
            1000);

  // Offline it asks nothing; a failed request fails it.
  checker->current = LinkKind::none;
  engine::runUntilComplete(daily_logs::backfillDailyLogsForFarm(*service, 12));
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs").size(), 2u);
  checker->current = LinkKind::wifi;
  server.on("GET", "/api/v1/farmers/farms/12/daily-logs",
            [](const testsupport::RecordedRequest&) { return testsupport::Reply::withStatus(500); });
  EXPECT_ANY_THROW(engine::runUntilComplete(daily_logs::backfillDailyLogsForFarm(*service, 12)));
}

// A catch-up still waiting for the back end when the service is disposed
// (the app closing) ends there: it asks no more whether anybody is signed in
// (that reads an app state being torn down), writes nothing and asks no more pages.
TEST_F(SyncCatchUp, ACatchUpUnderWayEndsWithTheService) {
  sql("DELETE FROM farms");
  const auto slowly = std::chrono::milliseconds(300);
  server.on("GET", "/api/v1/farmers/farms/12/daily-logs", [slowly](const testsupport::RecordedRequest&) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 100; ++i) items.push_back({{"id", 900 + i}, {"farm_id", 12}, {"log_date", "2026-08-01"}});
    return testsupport::Reply::json({{"items", items}, {"total", 150}}).after(slowly);
  });
  server.on("GET", "/api/v1/farmers/farms", [slowly](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json(farms({3})).after(slowly);
  });
  for (const bool backfill : {true, false}) {
    bool disposed = false;
    int askedAfterDispose = 0;
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    o.isSignedIn = [&] {
      if (disposed) ++askedAfterDispose;
      return true;
    };
    o.database = [] { return LocalDatabase::databaseIfReady(); };
    service = std::make_unique<SyncService>(std::move(o));
    const std::string path = backfill ? "/api/v1/farmers/farms/12/daily-logs" : "/api/v1/farmers/farms";
    std::optional<engine::Task<void>> backfilling;
    std::optional<engine::Task<int>> ensuring;
    if (backfill)
      backfilling.emplace(daily_logs::backfillDailyLogsForFarm(*service, 12));
    else
      ensuring.emplace(farms::ensureFarmsCachedFromServer(*service));
    engine::iterateUntil([&] { return !server.requestsTo("GET", path).empty(); }, std::chrono::seconds(5));
    service->dispose();
    disposed = true;
    // Past the answer's arrival.
    const gint64 until = g_get_monotonic_time() + 800'000;
    engine::iterateUntil([&] { return g_get_monotonic_time() >= until; });
    EXPECT_EQ(askedAfterDispose, 0) << path;
    EXPECT_EQ(server.requestsTo("GET", path).size(), 1u) << path;
    EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs")[0]["n"], 0) << path;
    EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM farms")[0]["n"], 0) << path;
    service.reset();
  }
}

}  // namespace
}  // namespace hub::offline
