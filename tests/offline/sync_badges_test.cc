/*
 * Checks how sync state reaches the screen: the badge text for a row's status, then the indicator
 * and button mounted around a real SyncService. The fixtures hand one fake checker to both the
 * shared slot and the service, and override syncServiceProvider so that the widgets watch the same
 * service the tests drive. Tests change the link, tap or start a pass, pump the tester, then look
 * for icons, texts and tooltips. The last test also needs an open local database, because its
 * progress figures come from queued rows.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "core/offline/connectivity_providers.h"
#include "core/offline/presentation/entity_sync_badge.h"
#include "core/offline/presentation/manual_sync_button.h"
#include "core/offline/presentation/sync_indicator.h"
#include "core/offline/sync_providers.h"
#include "engine/testing/tester.h"
#include "features/farms/data/farm_local_repository.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/offline/local_store_fixture.h"
#include "tests/support/fake_backend.h"

namespace hub::offline {
namespace {

using namespace engine;
using platform::connectivity::ConnectivityChecker;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;

// No status and "synced" both give no badge. The match is exact: "SYNCED" is not taken as "synced"
// and gets "Syncing", the same label as "deleted".
TEST(EntitySyncBadge, LabelsByStatus) {
  struct Case {
    std::optional<std::string> status;
    std::optional<std::string> label;
  } cases[] = {{std::nullopt, std::nullopt},   {"synced", std::nullopt}, {"pending", "Pending sync"},
               {"modified", "Edited offline"}, {"error", "Sync error"},  {"conflict", "Conflict"},
               {"syncing", "Syncing"},         {"deleted", "Syncing"},   {"SYNCED", "Syncing"}};
  for (const auto& c : cases) {
    auto look = syncBadgeLookFor(c.status);
    // A missing look becomes nullopt, so one comparison covers both no badge and a wrong label.
    // The streamed status tells which case failed.
    EXPECT_EQ(look ? std::optional(look->label) : std::nullopt, c.label) << c.status.value_or("(none)");
  }
}

class SyncChrome : public ::testing::Test {
 protected:
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  testsupport::FakeBackend server;
  std::shared_ptr<SyncService> service;
  Tester tester;

  void SetUp() override {
    ConnectivityChecker::setShared(checker);
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    service = std::make_shared<SyncService>(std::move(o));
    tester.mount(make<platform::ProviderScope>(engine::Row({}, {make<SyncIndicator>(), make<ManualSyncButton>()}),
                                               std::vector{syncServiceProvider.overrideWithValue(service)}));
    tester.pumpUntilSettled();
  }
  // The shared slot outlives the fixture, so it is cleared to keep this test's checker from
  // reaching the next one.
  void TearDown() override { ConnectivityChecker::setShared(nullptr); }
};

TEST_F(SyncChrome, IndicatorFollowsConnectivityAndNeverShowsDoneAfterAFailure) {
  EXPECT_TRUE(tester.exists(byIcon("cloud_done")));
  checker->report(LinkKind::none);
  tester.pumpUntilSettled();
  EXPECT_TRUE(tester.exists(byIcon("cloud_off")));

  checker->report(LinkKind::wifi);
  checker->queryError = "no bus";  // the next pass fails outside its steps
  tester.tap(byTooltip("Sync now"));
  tester.pumpUntilSettled();
  EXPECT_EQ(service->state(), SyncState::error);
  EXPECT_FALSE(tester.exists(byIcon("cloud_done")));
  EXPECT_TRUE(tester.exists(byIcon("sync_problem")));
  EXPECT_TRUE(tester.exists(byTextContaining("Sync failed: ")));
}

TEST_F(SyncChrome, OfflineSyncNowSaysOfflineNotCompleted) {
  checker->current = LinkKind::none;
  tester.tap(byTooltip("Sync now"));
  tester.pumpUntilSettled();
  // The expected text comes from manualSyncMessage, so rewording the offline message does not
  // break this check.
  EXPECT_TRUE(tester.exists(byText(manualSyncMessage(SyncOutcome::offline))));
  EXPECT_FALSE(tester.exists(byText("Sync completed")));

  checker->current = LinkKind::wifi;
  tester.tap(byTooltip("Sync now"));
  tester.pumpUntilSettled();
  EXPECT_TRUE(tester.exists(byText("Sync completed")));
}

TEST_F(SyncChrome, ButtonIsDisabledWithARingWhileAPassRuns) {
  // The gate holds the pass open, so the tester can settle while the pass is still running and the
  // disabled button can be checked without a race.
  checker->gate.emplace();
  auto pass = service->syncAll(SyncScope::full);
  tester.pumpUntilSettled();
  EXPECT_FALSE(tester.isEnabled(byTooltip("Sync now")));
  checker->gate->resolve();
  checker->gate.reset();
  tester.pumpUntilSettled();
  EXPECT_TRUE(tester.isEnabled(byTooltip("Sync now")));
}

// A pass over many rows shows how far it is.
class SyncProgressChrome : public testing::LocalStoreTest {
 protected:
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  testsupport::FakeBackend server;
  std::shared_ptr<SyncService> service;
  Tester tester;

  void SetUp() override {
    // The base set-up, the open database and the signed-in owner come first, because the service
    // reads that database and the test creates its farms there.
    LocalStoreTest::SetUp();
    openLocal();
    runUntilComplete(LocalOwner::signIn(7));
    ConnectivityChecker::setShared(checker);
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    o.database = [] { return LocalDatabase::databaseIfReady(); };
    service = std::make_shared<SyncService>(std::move(o));
    tester.mount(make<platform::ProviderScope>(make<SyncIndicator>(),
                                               std::vector{syncServiceProvider.overrideWithValue(service)}));
    tester.pumpUntilSettled();
  }
  void TearDown() override {
    ConnectivityChecker::setShared(nullptr);
    LocalStoreTest::TearDown();
  }
};

TEST_F(SyncProgressChrome, TheRingCountsTheRowsOfTheStep) {
  // Three farms created locally leave three rows to push, which is where the "of 3" in the labels
  // comes from.
  for (const char* name : {"A", "B", "C"}) runUntilComplete(FarmLocalRepository().createFarm(name));
  // Each row's answer waits until the test has seen the ring of the step
  // before it, so no step's label can pass unseen however busy the machine.
  // Shared: a held answer may outlive the test body if it fails early.
  auto seen = std::make_shared<std::atomic<int>>(0);
  auto rows = std::make_shared<int>(0);  // the server's thread only
  server.on("POST", "/api/v1/farmers/farms", [rows, seen](const testsupport::RecordedRequest&) {
    const int row = (*rows)++;
    // Row 0 gets id 40 and is held until seen is 1, which the loop sets only after checking "0 of
    // 3 done"; row 1 then waits for 2, and row 2 for 3.
    return testsupport::Reply::json({{"id", 40 + row}}).until([seen, row] { return seen->load() > row; });
  });
  // The pass is kept, not awaited: its first answer waits for the loop below, so awaiting it here
  // would never end.
  auto pass = service->syncAll(SyncScope::pushOnly);
  const char* labels[] = {"Syncing, 0 of 3 done", "Syncing, 1 of 3 done", "Syncing, 2 of 3 done"};
  // A generous limit: under the sanitizers a busy machine takes seconds.
  const engine::Millis patience{30'000};
  for (int done = 0; done < 3; ++done) {
    tester.pumpUntil([&] { return tester.exists(bySemanticsLabel(labels[done])); }, patience);
    // The ring's value is the finished share, for example 1/3 after one row, so it is compared
    // with a tolerance.
    EXPECT_NEAR(tester.valueOf(bySemanticsLabel(labels[done])), done / 3.0, 1e-9);
    EXPECT_TRUE(tester.exists(byTooltip(labels[done])));
    *seen = done + 1;
  }
  // The last turn of the loop set seen to 3, which releases row 2's answer and lets the pass end.
  tester.pumpUntil([&] { return tester.exists(byIcon("cloud_done")); }, patience);
  EXPECT_EQ(runUntilComplete(std::move(pass)), SyncOutcome::completed);
}

}  // namespace
}  // namespace hub::offline
