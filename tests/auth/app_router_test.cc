/*
 * Starts the real app against a fake HTTP server and checks which location and page the router
 * ends on. The outcome depends on three things a test prepares before start(): the onboarding
 * flag, the stored tokens and the role that "/auth/me" answers. start() mounts the app through its
 * normal start-up, and go() then navigates; both end in settle(), so the checks after them see a
 * finished redirect. The tests of the console's frame and rail do without the fixture, the first
 * with a container and route table of its own.
 */
#include <gtest/gtest.h>

#include "app/app_router.h"
#include "app/app_start_up.h"
#include "core/help/help_index.h"
#include "core/push/push_messaging.h"
#include "core/push/push_notification_wrapper.h"
#include "core/session/auth_provider.h"
#include "core/session/last_confirmed_user.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "engine/testing/tester.h"
#include "features/accounting/data/accounting_service.h"
#include "features/admin/presentation/widgets/admin_shell.h"
#include "features/home/presentation/pages/home_page.h"
#include "features/invoicing/presentation/pages/public_invoice_page.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "features/onboarding/presentation/pages/onboarding_page.h"
#include "features/onboarding/presentation/providers/onboarding_complete_notifier.h"
#include "features/onboarding/presentation/widgets/onboarding_page_dots.h"
#include "features/profile/presentation/pages/settings_page.h"
#include "features/sync/presentation/pages/conflict_resolution_page.h"
#include "features/sync/presentation/pages/sync_logs_page.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/app_core/memory_stores.h"
#include "tests/app_core/test_prefs.h"
#include "tests/support/fake_backend.h"

namespace hub {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::FakeBackend;

// Secrets in memory behind the real secure-storage channel.
class SecureStorageChannel {
 public:
  // Declared before the handler that reads it, so it is built earlier and destroyed later. Tests
  // fill it directly to fake an earlier sign-in.
  std::map<std::string, std::string> values;
  // The handler keeps `this`, so the object must stay where it was built. A missing key answers
  // JSON null, not an error; writes, deletes and unknown methods answer null as well.
  Messenger::ScopedHandler handler{"quorvel_hub/secure_storage", [this](MethodCall call) -> Task<json> {
                                     const std::string key = call.args["key"];
                                     if (call.method == "read") {
                                       auto it = values.find(key);
                                       co_return it == values.end() ? json() : json(it->second);
                                     }
                                     if (call.method == "write") values[key] = call.args["value"];
                                     if (call.method == "delete") values.erase(key);
                                     co_return nullptr;
                                   }};
};

// Members are destroyed in reverse order: the tester goes first, while the storage channel and the
// server it may still need exist.
class AppRouterTest : public ::testing::Test {
 protected:
  FakeBackend server;
  SecureStorageChannel secrets;
  Tester tester;

  // Preferences and the last confirmed user outlive a single test, so both are reset here. Without
  // further preparation a test therefore begins as a fresh install with nobody signed in.
  void SetUp() override {
    test_support::useServer(server.baseUrl());
    auto& prefs = test_support::scratchPreferences();
    prefs.remove(onboarding::kOnboardingCompleteKey);
    LastConfirmedUser::clear();
    server.onJson("POST", "/api/v1/engagement/analytics/track", {{"ok", true}});
  }

  // A stored session whose "/auth/me" answers with `role`.
  void storedSessionAs(const std::string& role) {
    // Replaces whatever was stored. The tokens alone sign nobody in: the session check still has
    // to read the user from the reply set below, so this must run before start().
    secrets.values = {{"access_token", "a1"}, {"refresh_token", "r1"}};
    server.onJson("GET", "/api/v1/auth/me", {{"id", 3}, {"full_name", "Ama"}, {"role", role}});
  }
  // Sets the flag that SetUp() removed; call it before start(), whose first redirect depends on
  // it.
  void onboarded() { test_support::scratchPreferences().setBool(onboarding::kOnboardingCompleteKey, true); }

  // The start-up hands over the finished root node, which is mounted from the callback. The app
  // container is used only afterwards, by settle().
  void start() {
    runUntilComplete(runStartUp([this](Node app) { tester.mount(std::move(app)); }));
    settle();
  }
  // An idle router is not enough, because the session check may still be running and its result
  // can redirect once more. The last pump builds the page for the final location.
  void settle() {
    tester.pumpUntil([&] { return !router().isNavigating() && authChecked(); });
    tester.pump();
  }
  bool authChecked() { return appContainer()->notifier(authProvider).sessionChecked(); }
  platform::Router& router() { return *appContainer()->read(routing::routerProvider); }
  void go(const std::string& location) {
    router().go(location);
    settle();
  }
  std::vector<std::string> stack() { return platform::describeStack(router().stack()); }
};

TEST_F(AppRouterTest, FreshInstallShowsOnboardingAndSkipLeadsToSignIn) {
  start();
  EXPECT_EQ(router().location(), "/onboarding");
  EXPECT_TRUE(tester.exists(byType<PushNotificationWrapper>()));  // the main shell frames it
  tester.expectText("Welcome to Quorvel Hub");
  tester.expectText("Skip");

  // Skipping counts as finishing: it stores the same flag that onboarded() sets, so onboarding is
  // not shown on the next start.
  tester.tap(byText("Skip"));
  settle();
  EXPECT_EQ(router().location(), "/login?fromOnboarding=1");
  EXPECT_EQ(test_support::scratchPreferences().getBool(onboarding::kOnboardingCompleteKey), true);
  EXPECT_FALSE(tester.visibleTexts().empty()) << "never a blank window";
}

TEST_F(AppRouterTest, AFinishedOnboardingStartsOnSignIn) {
  onboarded();
  start();
  EXPECT_EQ(router().location(), "/login");
  // With the flag set the slides cannot be opened again. The redirect carries the fromOnboarding
  // mark, unlike the plain "/login" reached by starting.
  go("/onboarding");
  EXPECT_EQ(router().location(), "/login?fromOnboarding=1");
}

TEST_F(AppRouterTest, OnboardingSlidesEndWithGetStarted) {
  start();
  // Three taps on "Next" lead from the first slide to the fourth. "Get Started" must be missing on
  // the three before it, and each pump gives the slide animation 400 ms to end.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(tester.exists(byText("Get Started")));
    tester.tap(byText("Next"));
    tester.pump(400ms);
  }
  tester.expectText("Knowledge & Community");
  tester.tap(byText("Get Started"));
  settle();
  EXPECT_EQ(router().location(), "/login?fromOnboarding=1");
}

TEST_F(AppRouterTest, OnboardingDotsGrowAndShrinkInsteadOfJumping) {
  start();
  // Measures anew on each call, so the same expression can be compared before, during and after
  // the animation.
  auto width = [&](int dot) { return tester.rectOf(byKey(onboarding::onboardingDotKey(dot))).width; };
  EXPECT_DOUBLE_EQ(width(0), 28);
  EXPECT_DOUBLE_EQ(width(1), 10);
  tester.tap(byText("Next"));
  // The dots follow once the slide view reports the next page.
  for (int i = 0; i < 60 && width(1) == 10; ++i) tester.pump(16ms);
  // The loop above stops at the first frame in which dot 1 has left 10, or after 60 frames of 16
  // ms, that is 960 ms. Strictly between 10 and 28 means that both dots are caught halfway; a jump
  // would give 28 and 10 at once.
  EXPECT_GT(width(1), 10);
  EXPECT_LT(width(1), 28);
  EXPECT_GT(width(0), 10);
  EXPECT_LT(width(0), 28);
  tester.pump(300ms);
  EXPECT_DOUBLE_EQ(width(1), 28);
  EXPECT_DOUBLE_EQ(width(0), 10);
  EXPECT_DOUBLE_EQ(width(2), 10);
}

// At 400 both sizes are still below their caps, 160 and 72; at 3000 they stop at 200 and 80.
TEST(OnboardingSizes, TheSlideCircleAndIconAreCapped) {
  EXPECT_DOUBLE_EQ(onboarding::onboardingCircleDiameter(400), 160);
  EXPECT_DOUBLE_EQ(onboarding::onboardingCircleDiameter(3000), 200);
  EXPECT_DOUBLE_EQ(onboarding::onboardingIconSize(400), 72);
  EXPECT_DOUBLE_EQ(onboarding::onboardingIconSize(3000), 80);
}

// Neither the onboarding flag nor a session is set, so another page would be redirected here. The
// invoice must open all the same, for a visitor without an account.
TEST_F(AppRouterTest, PublicInvoiceIsNeverRedirectedAndHasNoMainShellFrame) {
  start();
  go("/invoices/x");
  EXPECT_EQ(router().location(), "/invoices/x");
  EXPECT_TRUE(tester.exists(byType<invoicing::PublicInvoicePage>()));
  EXPECT_FALSE(tester.exists(byType<PushNotificationWrapper>()));
  EXPECT_EQ(accounting::AccountingService::publicInvoicePdfUrl("x"),
            server.baseUrl() + "/api/v1/public/invoices/x/pdf");
}

// The desktop has no push plug-in: the start then makes no push call at all
// (and so throws nothing); with one it sets push messaging up.
TEST_F(AppRouterTest, AStartSetsUpPushMessagingOnlyWithItsPlugIn) {
  // The first start runs with no handler on the push channel, which is how a missing plug-in looks
  // to the app.
  start();
  EXPECT_FALSE(PushMessaging::ready());
  EXPECT_FALSE(Messenger::instance().hasHandler(PushMessaging::kEventsChannel));

  std::vector<std::string> calls;
  // From here until the end of the test the plug-in exists. It records the method names in order
  // and answers "apps" with an empty list, after which initializeApp is expected.
  Messenger::ScopedHandler plugIn{PushMessaging::kChannel, [&](MethodCall call) -> Task<json> {
                                    calls.push_back(call.method);
                                    co_return call.method == "apps" ? json::array() : json();
                                  }};
  start();
  EXPECT_TRUE(PushMessaging::ready());
  EXPECT_TRUE(Messenger::instance().hasHandler(PushMessaging::kEventsChannel));
  // Then the shell asks for the message that opened the app.
  const std::vector<std::string> setUp{"apps", "initializeApp", "registerBackgroundHandler", "subscribeForeground"};
  // Guards the range below, which would run past the end with fewer than four calls. Only the
  // first four are compared, since later calls may follow.
  ASSERT_GE(calls.size(), setUp.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + setUp.size()), setUp);
}

TEST_F(AppRouterTest, AStoredSessionOpensHomeInsideTheMainShell) {
  onboarded();
  storedSessionAs("farmer");
  start();
  // No go() is needed: the stored session alone takes the start past sign-in.
  EXPECT_EQ(router().location(), "/home");
  EXPECT_TRUE(tester.exists(byType<home::HomePage>()));
  EXPECT_FALSE(tester.exists(byText("Page not found")));
}

TEST_F(AppRouterTest, AccountPagesAreRowsOfTheTable) {
  onboarded();
  storedSessionAs("farmer");
  start();
  go("/settings");
  EXPECT_EQ(router().location(), "/settings");
  EXPECT_TRUE(tester.exists(byType<profile::SettingsPage>()));
  go("/help");
  EXPECT_TRUE(tester.exists(byType<help::HelpIndexPage>()));
  EXPECT_FALSE(tester.exists(byText("Page not found")));
}

TEST_F(AppRouterTest, AFarmerIsKeptOutOfTheConsole) {
  onboarded();
  storedSessionAs("farmer");
  start();
  go("/admin/users");
  EXPECT_EQ(router().location(), "/home");
  // "/admin/home" is a console page too, so a farmer lands on the ordinary "/home" instead.
  go("/admin/home");
  EXPECT_EQ(router().location(), "/home");
}

TEST_F(AppRouterTest, AnAdministratorIsLetIntoTheConsoleAndAdminGoesToTheDashboard) {
  onboarded();
  storedSessionAs("admin");
  start();
  // The bare "/admin" is forwarded to the dashboard, but "/admin/home" is a page of its own and
  // must not be caught by that redirect.
  go("/admin");
  EXPECT_EQ(router().location(), "/admin/dashboard");
  go("/admin/home");
  EXPECT_EQ(router().location(), "/admin/home");
}

TEST_F(AppRouterTest, SigningOutAnywhereLeadsToSignIn) {
  onboarded();
  storedSessionAs("farmer");
  start();
  go("/farms/12");
  // The test does not navigate after signing out; the router has to react to the changed session
  // by itself, even from a page deep inside the app.
  runUntilComplete(appContainer()->notifier(authProvider).logout());
  settle();
  EXPECT_EQ(router().location(), "/login");
}

// A session outranks the missing onboarding flag, so the start goes to "/home". Once the session
// is gone the flag counts again and the slides come before sign-in.
TEST_F(AppRouterTest, SigningOutBeforeOnboardingWasFinishedLeadsToOnboarding) {
  storedSessionAs("farmer");
  start();
  EXPECT_EQ(router().location(), "/home");
  runUntilComplete(appContainer()->notifier(authProvider).logout());
  settle();
  EXPECT_EQ(router().location(), "/onboarding");
}

TEST_F(AppRouterTest, SigningInOnTheSignInPageLeadsHome) {
  onboarded();
  start();
  ASSERT_EQ(router().location(), "/login");
  server.onJson("POST", "/api/v1/auth/login/email", {{"access_token", "a9"}, {"refresh_token", "r9"}});
  server.onJson("GET", "/api/v1/auth/me", {{"id", 3}, {"full_name", "Ama"}, {"role", "farmer"}});
  // The router must leave "/login" because the session changed; nothing here calls go().
  EXPECT_TRUE(runUntilComplete(appContainer()->notifier(authProvider).loginWithEmail("ama@farm.mw", "pw")));
  settle();
  EXPECT_EQ(router().location(), "/home");
}

// The console's frame around pages of its own: the console's pages are
// built by their own feature, so this table stands in for them.
TEST(AdminShellFrame, ItsRailFromSevenHundredTwentyPixelsOnMarksAndOpensTheSections) {
  // Without the fixture there is no secure-storage channel, so the tokens are kept in memory.
  TokenStorage::use(std::make_shared<test_support::MemorySecrets>(), nullptr);
  LastConfirmedUser::clear();
  platform::ProviderContainer container;
  auto& auth = container.notifier(authProvider);
  // Making the notifier starts a session check. It is waited for first, so that its signed-out
  // result cannot land after the user set below.
  iterateUntil([&] { return auth.sessionChecked(); }, 5s);
  auth.setSignedIn(UserModel::fromJson({{"id", 1}, {"full_name", "Grace"}, {"role", "super_admin"}}));

  // The text is captured by value because the returned builder is called long after this function
  // has ended.
  auto page = [](std::string text) {
    return [text](BuildContext&, const platform::RouteState&) { return Text(text); };
  };
  std::vector<platform::RouteNode> table;
  // The shell wraps both console routes and receives the current path, from which it marks a
  // section. "/home" is added outside it, so leaving the console also leaves the rail.
  table.push_back(platform::shellRoute(
      [](BuildContext&, const platform::RouteState& s, Node child) {
        return make<admin::AdminShell>(s.path, std::move(child));
      },
      {platform::route("/admin/users/:id", page("User page")), platform::route("/admin/market", page("Market page"))}));
  table.push_back(platform::route("/home", page("Home page")));
  // Declared before the tester, and so destroyed after the view that refers to it.
  platform::Router router({.routes = std::move(table), .initialLocation = "/admin/users/17"});
  Tester tester({1280, 720});
  tester.mount(Node(platform::ProviderScope(
      container, theme::themed(theme::AppTheme::defaultTheme().lightTheme, Node(platform::RouterView(router))))));
  auto settle = [&] {
    tester.pumpUntil([&] { return !router.isNavigating(); });
    tester.pumpUntilSettled();
  };
  settle();

  tester.expectText("User page");
  // The path is "/admin/users/17", so a page below a section still marks that section.
  EXPECT_TRUE(tester.isSelected(byText("Users")));
  EXPECT_TRUE(tester.exists(byText("Vet AI data")));  // the super administrator's own section
  tester.tap(byText("Market"));
  settle();
  EXPECT_EQ(router.location(), "/admin/market");
  EXPECT_TRUE(tester.isSelected(byText("Market")));

  // 719 is one pixel below the limit and 720 is the first width with the rail, so the two sizes
  // pin the limit from both sides.
  tester.setWindowSize({719, 720});
  tester.pump();
  tester.expectText("Market page");
  EXPECT_FALSE(tester.exists(byText("Users"))) << "a narrow window shows the page alone";

  tester.setWindowSize({720, 720});
  tester.pump();
  tester.tap(byTooltip("Back to app"));
  settle();
  EXPECT_EQ(router.location(), "/home");
}

TEST_F(AppRouterTest, SyncHistoryAndConflictRowsBuildTheirPages) {
  onboarded();
  storedSessionAs("farmer");
  start();
  go("/settings/sync-logs");
  EXPECT_TRUE(tester.exists(byType<sync::SyncLogsPage>()));

  // Looks the page up on each call, because go() may replace it and a kept pointer would show the
  // earlier arguments.
  auto conflictPage = [&] {
    return tester.find(byType<sync::ConflictResolutionPage>()).node().as<sync::ConflictResolutionPage>();
  };
  go("/conflicts/resolve");
  // Without a query the type falls back to "farms" and the id to an empty string.
  EXPECT_EQ(conflictPage()->entityType, "farms");
  EXPECT_EQ(conflictPage()->entityId, "");
  go("/conflicts/resolve?entity_type=crm_leads&entity_id=a%201");
  EXPECT_EQ(conflictPage()->entityType, "crm_leads");
  // The query is percent-decoded: "a%201" arrives as "a 1".
  EXPECT_EQ(conflictPage()->entityId, "a 1");
}

TEST(AdminShellRail, SectionsByRoleAndTheMarkedEntry) {
  using admin::AdminShell;
  const auto admin = AdminShell::navItemsForRole("admin");
  const auto super = AdminShell::navItemsForRole("super_admin");
  // The super administrator has one section more, 17 against 16. An unknown role gets the shorter
  // list, the same size as an administrator's.
  EXPECT_EQ(admin.size(), 16u);
  EXPECT_EQ(super.size(), 17u);
  EXPECT_EQ(AdminShell::navItemsForRole(std::nullopt).size(), 16u);
  auto label = [&](const std::string& location) {
    // The result is used as an index without a check, so selectedIndex() must give a valid entry
    // even for an unknown location; it then points to "Dashboard".
    return super[size_t(AdminShell::selectedIndex(super, location))].label;
  };
  EXPECT_EQ(label("/admin/users/17"), "Users");
  // Orders have no entry of their own in this check: their path marks "Market", although the two
  // words share nothing.
  EXPECT_EQ(label("/admin/orders/4"), "Market");
  EXPECT_EQ(label("/admin/dashboard"), "Dashboard");
  EXPECT_EQ(label("/admin/vet/contributions"), "Vet AI data");
  EXPECT_EQ(label("/admin/unknown"), "Dashboard");
}

}  // namespace
}  // namespace hub
