#include <gtest/gtest.h>

#include "core/config/api_base_url_notifier.h"
#include "core/config/app_config.h"
#include "core/network/api_client_provider.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "memory_stores.h"
#include "shared/providers/notification_provider.h"
#include "test_prefs.h"
#include "tests/support/fake_backend.h"

namespace hub {
namespace {

using namespace std::chrono_literals;
using engine::runUntilComplete;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

constexpr const char* kSummary = "/api/v1/notifications/unread-summary";

class PollerTest : public ::testing::Test {
 protected:
  engine::FakeClock clock;
  engine::FakeClock::Scope scope{clock};
  FakeBackend server;
  std::unique_ptr<platform::ProviderContainer> container = std::make_unique<platform::ProviderContainer>();
  platform::ProviderSubscription watching;
  nlohmann::json answer = {{"total", 4}, {"by_type", {{"message_new", 1}, {"farm_alert", "3"}}}};

  void SetUp() override {
    TokenStorage::use(std::make_shared<test_support::MemorySecrets>(), nullptr);
    runUntilComplete(TokenStorage::saveTokens("token", 3600, "refresh", 30, true));
    test_support::useServer(server.baseUrl());
    server.on("GET", kSummary, [this](const RecordedRequest&) { return Reply::json(answer); });
    // The home screen keeps the counts observed.
    watching = container->listen(notificationProvider, [](const auto&, const auto&) {});
  }

  size_t polls() const { return server.requestsTo("GET", kSummary).size(); }
  const NotificationState& counts() { return container->notifier(notificationProvider).state(); }
  void signIn() {
    container->notifier(authProvider).setSignedIn(UserModel{.id = 1, .fullName = "Ama", .role = "farmer"});
  }
  // Advances fake time, then lets the loopback answers of what fired arrive.
  void advance(engine::Millis by, size_t expectPolls) {
    clock.advance(by);
    engine::iterateUntil([&] { return polls() >= expectPolls; }, 5s);
    engine::drainMainLoop();
  }
};

TEST_F(PollerTest, FirstPollThreeHundredMillisecondsAfterSignInThenEveryThirtySeconds) {
  clock.advance(60s);
  EXPECT_EQ(polls(), 0u);  // signed out: nothing

  signIn();
  clock.advance(299ms);
  engine::drainMainLoop();
  EXPECT_EQ(polls(), 0u);
  advance(1ms, 1);
  EXPECT_EQ(polls(), 1u);
  engine::iterateUntil([&] { return counts().total == 4; }, 5s);
  EXPECT_EQ(counts().unreadMessages(), 1);
  EXPECT_EQ(counts().unreadFarm(), 3);  // "3" as text counts 3
  EXPECT_EQ(server.requests().back().headers.get("Authorization"), "Bearer token");

  advance(29'699ms, 1);
  EXPECT_EQ(polls(), 1u);
  advance(1ms, 2);  // 30 s after sign-in
  EXPECT_EQ(polls(), 2u);
  advance(30s, 3);
  EXPECT_EQ(polls(), 3u);

  container->notifier(authProvider).sessionEnded();
  EXPECT_EQ(counts().total, 0);
  clock.advance(120s);
  engine::drainMainLoop();
  EXPECT_EQ(polls(), 3u);
}

TEST_F(PollerTest, FailedPollKeepsTheCountsAndBadTotalsAreIgnored) {
  signIn();
  advance(300ms, 1);
  engine::iterateUntil([&] { return counts().total == 4; }, 5s);

  server.failNext(1, 500);
  advance(30s, 2);
  EXPECT_EQ(counts().total, 4);

  answer = {{"total", "many"}};
  advance(30s, 3);
  EXPECT_EQ(counts().total, 4);

  answer = {{"by_type", {{"order_placed", 2}, {"order_shipped", "x"}}}};
  advance(30s, 4);
  engine::iterateUntil([&] { return counts().unreadOrders() == 2; }, 5s);
  EXPECT_EQ(counts().total, 0);  // absent total counts 0
}

TEST_F(PollerTest, NoPollWithoutAStoredToken) {
  runUntilComplete(TokenStorage::clearTokens());
  signIn();
  clock.advance(31s);
  engine::drainMainLoop();
  EXPECT_EQ(polls(), 0u);
}

TEST_F(PollerTest, DecrementStaysAtZeroAndClearEmpties) {
  auto& n = container->notifier(notificationProvider);
  n.decrementCount();
  EXPECT_EQ(counts().total, 0);
  n.setState(NotificationState{2, {{"message_new", 2}}});
  n.decrementCount();
  EXPECT_EQ(counts(), (NotificationState{1, {{"message_new", 2}}}));
  n.clearAll();
  EXPECT_EQ(counts(), NotificationState{});
}

TEST_F(PollerTest, DisposingTheContainerStopsPolling) {
  signIn();
  watching.cancel();
  container.reset();
  // A request the client cancels on disposal drops its timers once libsoup
  // has handed the cancellation back, which a slower build sees a few loop
  // turns later; a timer that is never dropped still fails below.
  engine::iterateUntil([&] { return clock.activeTimers() == 0; }, 5s);
  clock.advance(61s);
  engine::drainMainLoop();
  EXPECT_EQ(polls(), 0u);
  EXPECT_EQ(clock.activeTimers(), 0u);
}

// The tokens cleared by a failed refresh sign the app out: the poller and
// every other watcher of the authentication state learn it.
TEST_F(PollerTest, FailedRefreshSignsTheAppOut) {
  server.onJson("POST", "/api/v1/auth/refresh", {{"detail", "revoked"}}, 401);
  signIn();
  auto api = container->read(apiClientProvider);
  EXPECT_EQ(api->baseUrl(), server.baseUrl() + "/api/v1");
  EXPECT_FALSE(runUntilComplete(api->refreshTokens()));
  EXPECT_FALSE(container->read(authProvider).isAuthenticated);
  clock.advance(31s);
  engine::drainMainLoop();
  EXPECT_EQ(polls(), 0u);
}

// A client still held by a running request outlives the app's container
// (the window closed mid-read): the session it drops then signs out nothing.
TEST_F(PollerTest, ASessionDroppedAfterTheAppWentSignsNothingOut) {
  server.onJson("POST", "/api/v1/auth/refresh", {{"detail", "revoked"}}, 401);
  signIn();
  auto api = container->read(apiClientProvider);
  watching.cancel();
  container.reset();
  EXPECT_FALSE(runUntilComplete(api->refreshTokens()));
}

TEST(ApiBaseUrl, ProviderReadsThePreferencesIntoAppConfig) {
  test_support::useServer("  http://127.0.0.1:9/  ");
  platform::ProviderContainer c;
  EXPECT_EQ(c.read(apiBaseUrlProvider), "http://127.0.0.1:9");
  EXPECT_EQ(AppConfig::runtimeBaseUrl(), "http://127.0.0.1:9");
  EXPECT_EQ(c.notifier(apiBaseUrlProvider).preset(), ApiEndpointPreset::custom);

  auto& prefs = test_support::scratchPreferences();
  prefs.setString(kApiEndpointPresetKey, "local");
  runUntilComplete(ApiBaseUrlNotifier::loadIntoAppConfig());
  EXPECT_EQ(AppConfig::apiBaseUrl(), "http://127.0.0.1:6060/api/v1");
  prefs.remove(kApiEndpointPresetKey);
  prefs.remove(kApiCustomBaseUrlKey);
  runUntilComplete(ApiBaseUrlNotifier::loadIntoAppConfig());
  EXPECT_EQ(AppConfig::runtimeBaseUrl(), AppConfig::productionBaseUrl());
}

}  // namespace
}  // namespace hub
