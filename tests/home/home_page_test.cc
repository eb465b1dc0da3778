// The home shell against the fake back end: tabs per role, navigation by
// window width, badges and the bell, tabs that load once, the role changing
// under the shell.

#include <gtest/gtest.h>

#include "core/session/auth_provider.h"
#include "engine/ui/error_boundary.h"
#include "features/home/presentation/pages/home_page.h"
#include "home_test_support.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::home_test {
namespace {

using namespace engine;
using Json = nlohmann::json;
using Labels = std::vector<std::string>;

// Scripts the unread counts, with no types unless given. It has to run before the shell opens,
// because the first poll follows shortly after and fills both the tab badges and the bell.
// pollUnread then waits for the bell's tooltip, and the tests read the navigation through the
// support helpers, by tab label or by selected index.
void answerUnread(testsupport::AppHarness& app, int total, Json byType = Json::object()) {
  app.server.onJson("GET", "/api/v1/notifications/unread-summary", {{"total", total}, {"by_type", byType}});
}

// The first poll of the unread counts runs 300 ms after the shell opens.
void pollUnread(testsupport::AppHarness& app, const std::string& bellTooltip) {
  // 350 ms steps past the 300 ms delay, so the poll is already due when the waiting starts.
  app.tester.pump(std::chrono::milliseconds(350));
  // pumpUntil throws when the bell does not appear. Catching it puts the page's dump into the
  // failure message, and ADD_FAILURE lets the test go on to its other checks.
  try {
    app.tester.pumpUntil([&] { return app.tester.exists(byTooltip(bellTooltip)); });
  } catch (const std::exception&) {
    ADD_FAILURE() << "no bell \"" << bellTooltip << "\":\n" << app.tester.dump();
  }
}

TEST(HomeShell, EachRoleGetsItsTabsAndTheMarketFitsTheRole) {
  // The admin roles get their extra tab before Market and the farm roles get theirs after it, so
  // Market is at index 2 for the former and 1 for the latter.
  const Labels admin{"Home", "Admin", "Market", "Messages", "Profile"};
  const Labels farm{"Home", "Market", "Farms", "Messages", "Profile"};
  const Labels other{"Home", "Market", "Messages", "Profile"};
  const std::pair<std::string, Labels> cases[] = {{"farmer", farm},    {"farm_employee", farm},
                                                  {"customer", other}, {"moderator", other},
                                                  {"admin", admin},    {"super_admin", admin}};
  for (const auto& [role, expected] : cases) {
    testsupport::AppHarness app(role);
    app.go("/home");
    EXPECT_EQ(app.router().location(), "/home") << role;
    EXPECT_EQ(tabLabels(app.tester), expected) << role;
    EXPECT_EQ(navProps(app.tester).selected, 0) << role;
    selectTab(app.tester, "Market");
    // The seller part goes with the farm roles only: an admin has a tab of its own but sees the
    // same market as a customer.
    const bool seller = role == "farmer" || role == "farm_employee";
    EXPECT_EQ(app.tester.exists(byText("Seller hub")), seller) << role;
    // The catalogue itself, embedded without its own app bar.
    EXPECT_TRUE(app.tester.exists(byFieldLabel("Search products, farmers…"))) << role;
    EXPECT_FALSE(app.tester.exists(byText("My products"))) << role;
  }
}

TEST(HomeShell, ATabWhosePageFailsShowsTheErrorBoxWhileTheOtherTabsWork) {
  std::vector<std::string> logged;
  // The logger is shared by the whole process. The returned one is kept and put back at the end,
  // since the lambda refers to the local `logged`.
  const auto previous = engine::setFaultLogger([&](const std::string& line) { logged.push_back(line); });
  testsupport::AppHarness app("farmer");
  // The empty list puts a known text on the tab, whose element is then used as the source of the
  // fault.
  app.server.onJson("GET", "/api/v1/farmers/farms", {{"items", Json::array()}, {"total", 0}});
  app.go("/home");
  selectTab(app.tester, "Farms");
  app.waitFor("No farms yet");
  // A fault out of the farm list, as its build or a handler would raise it.
  engine::reportFault(*app.tester.findAll(byText("No farms yet")).at(0),
                      std::make_exception_ptr(std::runtime_error("farm list failed")));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Something went wrong on this page")));
  // Exactly one line is expected, and it names the route as well as the tab, because all tabs
  // share the location "/home".
  EXPECT_EQ(logged, std::vector<std::string>{"Error on page /home (Farms tab): farm list failed"});
  // The error box replaces the Farms page only; the market must still work and must not show it.
  selectTab(app.tester, "Market");
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Search products, farmers…")));
  EXPECT_FALSE(app.tester.exists(byText("Something went wrong on this page")));
  selectTab(app.tester, "Farms");
  // "Back" in the error box selects the Home tab, index 0, and does not leave the route.
  app.tester.tap(byText("Back"));
  app.settle();
  EXPECT_EQ(navProps(app.tester).selected, 0);
  EXPECT_EQ(app.router().location(), "/home");
  // Leaving the failed tab and returning to it must not log the same fault again.
  EXPECT_EQ(logged.size(), 1u);
  engine::setFaultLogger(previous);
}

TEST(HomeShell, WithoutAUserTheShellIsACustomers) {
  testsupport::AppHarness app;
  // The page is shown directly, without the router, and the harness was given no role.
  app.show(make<home::HomePage>());
  EXPECT_EQ(tabLabels(app.tester), (Labels{"Home", "Market", "Messages", "Profile"}));
  selectTab(app.tester, "Market");
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Search products, farmers…")));
  EXPECT_FALSE(app.tester.exists(byText("Seller hub")));
  selectTab(app.tester, "Profile");
  // With nobody signed in, the profile falls back to the name "User".
  app.tester.expectText("User");
  app.tester.expectText("Verify Identity");
}

TEST(HomeShell, TheWindowWidthSwitchesOnlyTheNavigation) {
  testsupport::AppHarness app("farmer");
  app.tester.setWindowSize({1200, 800});
  app.go("/home");
  // Messages is index 3 of the farmer's five tabs. Selecting it before the resizes makes a lost
  // selection visible, as a reset would give 0.
  selectTab(app.tester, "Messages");
  struct Case {
    double width;
    PrimitiveKind kind;
    NavLabels labels;
    bool accountMenu;
  };
  // 600 and 599 stand on both sides of the change from rail to bar. The last row goes from the bar
  // back to a wide rail, so the change is checked in both directions on the same shell.
  for (const Case& c : {Case{1200, PrimitiveKind::NavigationRail, NavLabels::All, true},
                        Case{600, PrimitiveKind::NavigationRail, NavLabels::None, false},
                        Case{599, PrimitiveKind::NavigationBar, NavLabels::All, false},
                        Case{1280, PrimitiveKind::NavigationRail, NavLabels::All, true}}) {
    app.tester.setWindowSize({c.width, 800});
    app.tester.pump();
    auto* nav = navigation(app.tester);
    // ASSERT ends the test here when no navigation is found, because the next line dereferences
    // the pointer.
    ASSERT_TRUE(nav) << c.width;
    EXPECT_EQ(nav->primitiveKind(), c.kind) << c.width;
    // Label modes are compared for the rail only; the value in the 599 row is not used.
    if (c.kind == PrimitiveKind::NavigationRail) {
      EXPECT_EQ(navProps(app.tester).labels, c.labels) << c.width;
    }
    EXPECT_EQ(app.tester.exists(bySemanticsLabel("Main navigation")), c.kind == PrimitiveKind::NavigationBar)
        << c.width;
    EXPECT_EQ(app.tester.exists(byTooltip("Account")), c.accountMenu) << c.width;
    EXPECT_EQ(navProps(app.tester).selected, 3) << c.width;  // still Messages
    app.tester.expectText("Messages");
  }
}

TEST(HomeShell, BadgesCarryTheUnreadCountsAndTheBellCapsAt99) {
  testsupport::AppHarness app("farmer");
  // The types add up to 108 while the total is 100, so the bell can be seen to use the total.
  // Market adds 2 and 3 to get 5, Farms takes 100 and Messages 3.
  answerUnread(app, 100, {{"order_placed", 2}, {"product_low_stock", 3}, {"message_new", 3}, {"farm_alert", 100}});
  app.go("/home");
  // The badges come from the same answer as the bell, so they can be read once the bell has its
  // count.
  pollUnread(app, "100 unread notifications");
  EXPECT_EQ(destination(app.tester, "Market").badge, "5");
  // A tab shows the full number; only the bell shortens it.
  EXPECT_EQ(destination(app.tester, "Farms").badge, "100");
  EXPECT_FALSE(destination(app.tester, "Home").showBadge);
  EXPECT_EQ(destination(app.tester, "Home").tooltip, "Home, selected");
  EXPECT_EQ(destination(app.tester, "Messages").tooltip, "Messages, 3 unread");
  // Selecting Messages moves the word "selected" from Home to Messages, where it stands before the
  // count.
  selectTab(app.tester, "Messages");
  EXPECT_EQ(destination(app.tester, "Messages").tooltip, "Messages, selected, 3 unread");
  EXPECT_EQ(destination(app.tester, "Home").tooltip, "Home");
  // The bell.
  app.tester.expectText("99+");
  EXPECT_TRUE(app.tester.exists(bySemanticsLabel("Notifications, 100 unread")));
  EXPECT_TRUE(app.tester.exists(byIcon("notifications_active")));
  app.tester.tap(byTooltip("100 unread notifications"));
  app.tester.pump();
  EXPECT_EQ(app.router().location(), "/notifications");
}

TEST(HomeShell, NoUnreadShowsThePlainBellWithoutABadge) {
  testsupport::AppHarness app("customer");
  answerUnread(app, 0);
  app.go("/home");
  pollUnread(app, "Notifications");
  EXPECT_TRUE(app.tester.exists(byIcon("notifications_none")));
  EXPECT_TRUE(app.tester.exists(bySemanticsLabel("Notifications")));
  // A count of zero hides the badge instead of showing "0".
  EXPECT_FALSE(app.tester.exists(byText("0")));
}

TEST(HomeShell, EveryTabLoadsOnceWhenTheShellOpensAndSwitchingReloadsNothing) {
  // No sync pass of its own: the farm list reloads after one, and on a loaded
  // machine a pass can end after the tabs were switched.
  testsupport::AppHarness app("farmer", {.syncOnlyWhenAsked = true});
  // Json::array keeps "items" a list although it has a single entry; with nlohmann's braces alone,
  // a pair that starts with a string can turn into an object.
  app.server.onJson("GET", "/api/v1/activities/recent",
                    {{"items", Json::array({{{"activity_type", "product_sold"}}})}});
  app.server.onJson("GET", "/api/v1/farmers/farms", {{"items", Json::array()}, {"total", 0}});
  app.go("/home");
  app.waitForText("Product Sold");
  // The farm list is requested although its tab has not been selected. At least one request is
  // awaited, not exactly one, because opening may load it more than once.
  app.tester.pumpUntil([&] { return app.requestsTo("GET", "/farmers/farms") >= 1; });
  // Late loads from the opening have to finish before the requests are cleared, or they would be
  // taken for reloads caused by switching.
  app.tester.pump(std::chrono::milliseconds(200));
  app.tester.pumpUntilSettled();
  const std::size_t farmLoads = app.requestsTo("GET", "/farmers/farms");
  app.server.clearRequests();
  // Farms and Home are each visited twice, so coming back to a tab is covered as well as the first
  // visit.
  for (const char* tab : {"Farms", "Messages", "Home", "Profile", "Farms", "Home"}) selectTab(app.tester, tab);
  app.tester.pump(std::chrono::milliseconds(100));
  EXPECT_GE(farmLoads, 1u);
  EXPECT_EQ(app.requestsTo("GET", "/activities/recent"), 0u);
  EXPECT_EQ(app.requestsTo("GET", "/farmers/farms"), 0u);
  EXPECT_EQ(app.requestsTo("GET", "/users/me/summary"), 0u);
  // The text shows that the dashboard kept its data, beyond merely not asking for it again.
  app.tester.expectText("Product Sold");
}

// The role changes under the shown shell (the server now says so).
void becomes(testsupport::AppHarness& app, const std::string& role) {
  // The server's answer changes before the local user does, so a session check that runs
  // afterwards agrees with the new role.
  app.server.onJson("GET", "/api/v1/auth/me", {{"id", 1}, {"full_name", "Test User"}, {"role", role}});
  app.container().notifier(authProvider).setSignedIn(UserModel{.id = 1, .fullName = "Test User", .role = role});
  app.tester.pump();
}

TEST(HomeShell, ASelectedTabThatDisappearsWithTheRoleLeavesTheIndexWithinTheList) {
  testsupport::AppHarness app("farmer");
  app.go("/home");
  // The start-up session check must not answer after the role changes.
  pumpUntilOrFail(
      app, [&] { return app.container().notifier(authProvider).sessionChecked(); }, "session check");
  // Profile is index 4 for a farmer but 3 in the customer's four tabs, so keeping the old number
  // would point past the end.
  selectTab(app.tester, "Profile");
  becomes(app, "customer");
  EXPECT_EQ(tabLabels(app.tester), (Labels{"Home", "Market", "Messages", "Profile"}));
  EXPECT_EQ(navProps(app.tester).selected, 3);  // still Profile
  // Messages is index 2 for a customer and 3 for an admin, whose extra tab comes before it: the
  // selection follows the tab, not the number.
  selectTab(app.tester, "Messages");
  becomes(app, "admin");
  EXPECT_EQ(navProps(app.tester).selected, 3);  // Messages moved down one
  becomes(app, "farmer");
  // Farms is index 2 and has no counterpart for a customer. The number is still within the four
  // tabs, so it stays and now means Messages.
  selectTab(app.tester, "Farms");
  becomes(app, "customer");
  EXPECT_EQ(navProps(app.tester).selected, 2);  // Farms is gone: the third tab of four
  app.tester.expectText("Messages");
}

TEST(HomeShell, AFarmEmployeeSeesTheEmployerStripAboveRailAndPages) {
  testsupport::AppHarness app("farm_employee");
  app.server.onJson("GET", "/api/v1/farmer-team/context",
                    {{"is_employee", true}, {"owner_name", "Banda Farms"}, {"permissions", Json::array()}});
  app.go("/home");
  app.waitForText("Working under Banda Farms's farm account");
  // y grows downwards, so the strip is above the rail when its value is the smaller one.
  const double strip = app.tester.rectOf(byText("Working under Banda Farms's farm account")).y;
  EXPECT_LT(strip, app.tester.rectOf(byKind(PrimitiveKind::NavigationRail)).y);
}

TEST(HomeShell, TheAccountMenuOpensProfileAndSettingsAndLogsOutWithoutAsking) {
  testsupport::AppHarness app("farmer");
  app.go("/home");
  app.tester.tap(byTooltip("Account"));
  app.tester.pump();
  app.tester.tap(byText("Settings"));
  pumpUntilOrFail(
      app, [&] { return !app.router().isNavigating(); }, "navigation");
  EXPECT_EQ(app.router().location(), "/settings");
  // Going back must reach the shell, which shows that the menu opened the settings on top of it.
  app.router().pop();
  app.tester.pump();
  EXPECT_EQ(app.router().location(), "/home");
  app.tester.tap(byTooltip("Account"));
  app.tester.pump();
  app.tester.tap(byText("Logout"));
  // Signing out is awaited by leaving "/home", without fixing which route follows; the session
  // state is then checked separately.
  pumpUntilOrFail(
      app, [&] { return app.router().location() != "/home"; }, "sign-out");
  EXPECT_FALSE(app.container().read(authProvider).isAuthenticated);
}

TEST(HomeShell, TheThemeSwitchAndHelp) {
  testsupport::AppHarness app("customer");
  app.go("/home");
  app.tester.pump(std::chrono::milliseconds(50));
  // The stored mode is dark at start (nothing stored: the notifier's dark default).
  const bool dark = app.tester.exists(byTooltip("Switch to Light Mode"));
  // The tooltip names the mode that a tap would switch to, so it must change to the opposite text
  // afterwards. The test works from either starting mode.
  app.tester.tap(byTooltip(dark ? "Switch to Light Mode" : "Switch to Dark Mode"));
  app.tester.pump();
  EXPECT_TRUE(app.tester.exists(byTooltip(dark ? "Switch to Dark Mode" : "Switch to Light Mode")));
  app.tester.tap(byTooltip("Help & User Guide"));
  pumpUntilOrFail(
      app, [&] { return !app.router().isNavigating(); }, "navigation");
  EXPECT_EQ(app.router().location(), "/home");  // pushed on top of the shell, not through "/help"
  // Since the location does not change, the missing rail is the sign that the help page covers the
  // shell.
  EXPECT_FALSE(app.tester.exists(byKind(PrimitiveKind::NavigationRail)));
}

}  // namespace
}  // namespace hub::home_test
