#include "core/offline/sync_service.h"

#include <gtest/gtest.h>

#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "platform/connectivity/fake_connectivity_checker.h"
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

}  // namespace
}  // namespace hub::offline
