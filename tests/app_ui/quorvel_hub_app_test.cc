#include <gtest/gtest.h>

#include <glib.h>

#include <clocale>

#include "app/app_start_up.h"
#include "app/quorvel_hub_app.h"
#include "app/quorvel_hub_app_state.h"
#include "core/config/api_endpoint_preset.h"
#include "core/config/app_config.h"
#include "core/config/app_directories.h"
#include "core/session/auth_provider.h"
#include "core/session/last_confirmed_user.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/theme_mode_notifier.h"
#include "engine/async/main_loop.h"
#include "engine/embed/app_presentation.h"
#include "engine/embed/first_screen.h"
#include "engine/embed/messenger.h"
#include "engine/testing/tester.h"
#include "engine/ui/app_lifecycle.h"
#include "engine/ui/system_color_scheme.h"
#include "platform/prefs/preferences.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/widgets/quorvel_ambient_shell.h"
#include "tests/app_ui/started_app.h"
#include "tests/support/fake_backend.h"

namespace hub {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

using app_test::pointAt;
using app_test::SecureStorageChannel;

class RootTest : public ::testing::Test {
 protected:
  FakeBackend server;
  SecureStorageChannel secrets;
  Tester tester;

  void SetUp() override {
    pointAt(server.baseUrl());
    server.onJson("POST", "/api/v1/engagement/analytics/track", {{"ok", true}});
    server.onJson("POST", "/api/v1/auth/refresh",
                  {{"access_token", "a2"}, {"refresh_token", "r2"}, {"expires_in", 3600}});
    runUntilComplete(runStartUp([this](Node app) { tester.mount(std::move(app)); }));
    tester.pump();
  }

  platform::ProviderContainer& container() { return *appContainer(); }
  size_t events() const { return server.requestsTo("POST", "/api/v1/engagement/analytics/track").size(); }
  size_t refreshes() const { return server.requestsTo("POST", "/api/v1/auth/refresh").size(); }
  QuorvelHubAppState& root() { return tester.stateOf<QuorvelHubAppState>(byType<QuorvelHubApp>()); }
  void signIn(std::int64_t accessLifetime, std::string name = "Ama") {
    runUntilComplete(TokenStorage::saveTokens("a1", accessLifetime, "r1", 30, true));
    container().notifier(authProvider).setSignedIn(UserModel{.id = 1, .fullName = name, .role = "farmer"});
  }
};

TEST_F(RootTest, StartsWithoutPushMessagingAndWithoutATraceOfIt) {
  EXPECT_EQ(AppConfig::runtimeBaseUrl(), server.baseUrl());
  EXPECT_TRUE(tester.exists(byType<QuorvelHubApp>()));
  // A fresh profile: the onboarding slides, and nothing about push messaging.
  for (const auto& text : tester.visibleTexts()) EXPECT_EQ(text.find("push"), std::string::npos) << text;
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(RootTest, NamesItselfAndUsesEnglishUnitedStatesOnly) {
  EXPECT_STREQ(g_get_application_name(), "Quorvel Hub");
  EXPECT_EQ(engine::activeLocale(), "en_US");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_STREQ(g_getenv("LANGUAGE"), "en_US");
}

TEST_F(RootTest, TheSystemModeFollowsTheDesktopAsItSwitches) {
  auto& desktop = SystemColorScheme::instance();
  desktop.report(false);
  tester.pumpUntilSettled();  // the stored mode has loaded
  runUntilComplete(container().notifier(theme::themeModeProvider).setThemeMode(theme::ThemeMode::system));
  const auto brightness = [&] {
    return theme::themeOf(tester.find(byType<widgets::QuorvelAmbientShell>())).brightness;
  };
  tester.pump(300ms);
  EXPECT_EQ(brightness(), theme::Brightness::Light);
  desktop.report(true);
  tester.pump(300ms);
  EXPECT_EQ(brightness(), theme::Brightness::Dark);
  desktop.report(false);
  tester.pump(300ms);
  EXPECT_EQ(brightness(), theme::Brightness::Light);
  runUntilComplete(container().notifier(theme::themeModeProvider).setThemeMode(theme::ThemeMode::dark));
}

TEST_F(RootTest, EverySignedInStateRecordsAppOpen) {
  signIn(3600);
  tester.pumpUntil([&] { return events() == 1; });
  // The sign-in's synchronisation runs beside it: pick the event out by path.
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/engagement/analytics/track").back().json(),
            (nlohmann::json{{"event_name", "app_open"}, {"platform", "mobile"}}));
  container().notifier(authProvider).setSignedIn(UserModel{.id = 1, .fullName = "Ama B.", .role = "farmer"});
  tester.pumpUntil([&] { return events() == 2; });
  // A refreshed user equal to the one signed in is a replacement too.
  container().notifier(authProvider).setSignedIn(UserModel{.id = 1, .fullName = "Ama B.", .role = "farmer"});
  tester.pumpUntil([&] { return events() == 3; });
  container().notifier(authProvider).sessionEnded();
  tester.pump(100ms);
  EXPECT_EQ(events(), 3u);
}

TEST_F(RootTest, ResumingWithLittleTokenLeftRefreshesOnce) {
  signIn(200);
  tester.pumpUntil([&] { return events() == 1; });
  root().didChangeAppLifecycleState(AppLifecycleState::inactive);
  root().didChangeAppLifecycleState(AppLifecycleState::resumed);
  tester.pumpUntil([&] { return refreshes() == 1 && events() == 2; });
  EXPECT_EQ(secrets.values.at("access_token"), "a2");

  // Plenty left now: only the event.
  root().didChangeAppLifecycleState(AppLifecycleState::resumed);
  tester.pumpUntil([&] { return events() == 3; });
  EXPECT_EQ(refreshes(), 1u);
}

TEST_F(RootTest, TheEngineLifecycleSourceReachesTheRootObject) {
  auto& lifecycle = AppLifecycle::instance();
  lifecycle.report(LifecycleState::resumed);
  signIn(3600);
  tester.pumpUntil([&] { return events() == 1; });
  lifecycle.report(LifecycleState::inactive);  // the window lost focus
  tester.pump(100ms);
  drainMainLoop();
  EXPECT_EQ(events(), 1u);
  lifecycle.report(LifecycleState::resumed);  // and got it back: app_open again
  tester.pumpUntil([&] { return events() == 2; });
}

// A start with a stored session and the user remembered from the last run:
// the remembered user shows at once, the server confirms it, and that is one
// sign-in, not two.
class RememberedSessionStartTest : public RootTest {
 protected:
  void SetUp() override {
    const nlohmann::json user = {{"id", 1}, {"email", "ama@example.com"}, {"full_name", "Ama"}, {"role", "farmer"}};
    server.onJson("GET", "/api/v1/auth/me", user);
    pointAt(server.baseUrl());  // the folders the remembered user is kept in
    secrets.values = {{TokenStorage::kAccessToken, "a1"}, {TokenStorage::kRefreshToken, "r1"}};
    LastConfirmedUser::save(UserModel::fromJson(user));
    RootTest::SetUp();
  }
  void TearDown() override {
    container().notifier(authProvider).sessionEnded();
    runUntilComplete(TokenStorage::clearTokens());
  }
};

TEST_F(RememberedSessionStartTest, RecordsAppOpenOnceWhenTheServerConfirmsTheRememberedUser) {
  auto& auth = container().notifier(authProvider);
  tester.pumpUntil([&] { return auth.sessionChecked() && events() >= 1; });
  // Room for a second event, should one be on its way.
  const auto until = std::chrono::steady_clock::now() + 500ms;
  tester.pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
  EXPECT_TRUE(container().read(authProvider).isAuthenticated);
  EXPECT_EQ(events(), 1u);
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/auth/me").size(), 1u);
}

// The same start in a window that has yet to paint its first screen: the
// remembered user is signed in at once, and nothing goes to the server (the
// session's confirmation, the sign-in's event, the home page's reads) before
// that paint.
class RememberedSessionBeforeFirstPaintTest : public RememberedSessionStartTest {
 protected:
  void SetUp() override {
    engine::expectFirstPaint();
    RememberedSessionStartTest::SetUp();
  }
  void TearDown() override {
    RememberedSessionStartTest::TearDown();
    engine::resetFirstScreenForTesting();
  }
};

TEST_F(RememberedSessionBeforeFirstPaintTest, AsksTheServerOnlyOnceTheFirstScreenIsPainted) {
  tester.pumpUntil([&] { return container().read(authProvider).isAuthenticated; });
  tester.pump(200ms);
  EXPECT_TRUE(server.requests().empty());

  engine::firstScreenPainted();
  auto& auth = container().notifier(authProvider);
  tester.pumpUntil([&] { return auth.sessionChecked() && events() >= 1; });
  EXPECT_TRUE(container().read(authProvider).isAuthenticated);
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/auth/me").size(), 1u);
}

TEST_F(RootTest, ResumingSignedOutDoesNothing) {
  root().didChangeAppLifecycleState(AppLifecycleState::resumed);
  tester.pump(100ms);
  drainMainLoop();
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace hub
