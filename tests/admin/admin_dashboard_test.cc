// The dashboard against the console's fake back end: its cards by role and
// count, where they lead, and when it asks for the figures.

#include <gtest/gtest.h>

#include <atomic>

#include "features/admin/presentation/pages/admin_dashboard_page.h"
#include "features/admin/presentation/widgets/admin_figures.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "tests/admin/admin_fixture.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using nlohmann::json;
using testsupport::Reply;

// Both limits are tried just below and exactly on the width. At 600 cards and stats go from 2 to 3
// columns; at 1200 the stats alone gain a fourth, and the cards stay at 3.
TEST(AdminDashboard, ColumnsFollowTheWindowWidth) {
  struct Case {
    double width;
    int cards, stats;
  };
  for (const Case& c : {Case{599, 2, 2}, Case{600, 3, 3}, Case{1199, 3, 3}, Case{1200, 3, 4}}) {
    EXPECT_EQ(dashboardCardColumns(c.width), c.cards) << c.width;
    EXPECT_EQ(dashboardStatColumns(c.width), c.stats) << c.width;
  }
}

TEST(AdminDashboard, TheRoleDecidesTheCardsAndACountItsStatus) {
  struct Case {
    const char* role;
    int pending, tools;
  };
  // A super admin gets one pending card and one tool more than the other two roles.
  for (const Case& c : {Case{"super_admin", 14, 16}, Case{"admin", 13, 15}, Case{"moderator", 13, 15}}) {
    SCOPED_TRACE(c.role);
    AdminApp app(c.role);
    app.analytics = {{"pending_farms", 4}};
    app.go("/admin/dashboard");
    app.waitFor("4 pending");
    // One badge repeats the count; every other pending card is clear.
    EXPECT_EQ(app.tester.count(byText("4")), 1);
    // The farms card shows its 4, so the rest are clear: 13 of 14 for a super admin, 12 of 13 for
    // the others.
    EXPECT_EQ(app.tester.count(byText("All clear")), c.pending - 1);
    EXPECT_EQ(app.tester.count(byIcon("chevron_right")), c.tools);
    // The collaboration card is left out when its count is absent, unlike the other pending cards,
    // which then say "All clear". The second app below sends a count of 2 and gets the card.
    EXPECT_FALSE(app.tester.exists(byText("Collab changes pending")));
    // No total_revenue was sent, and the missing figure is shown as zero.
    app.tester.expectText("0.00 MWK");
  }
  AdminApp app("admin");
  app.analytics = {{"pending_collaboration_changes", 2}, {"total_revenue", 15000.5}};
  app.go("/admin/dashboard");
  app.waitFor("Collab changes pending");
  app.tester.expectText("15000.50 MWK");
}

TEST(AdminDashboard, CardsPushTheirRoute) {
  AdminApp app("admin");
  app.go("/admin/dashboard");
  app.waitFor("Pending orders");
  app.tester.tap(byText("Pending orders"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/admin/market?tab=orders&status=pending");
  // Shows that the card pushed its route on top of the dashboard and did not replace it.
  EXPECT_TRUE(app.router().canPop());
}

TEST(AdminDashboard, ResizingAsksNothingRefreshAndAnotherUserAskAgain) {
  AdminApp app("admin");
  app.go("/admin/dashboard");
  app.waitFor("Needs attention");
  EXPECT_EQ(app.analyticsRequests(), 1u);
  // The widths cross both column limits, 600 and 1200, so the layout really changes; the request
  // count staying at 1 shows that loading is not tied to drawing.
  for (double width : {900.0, 599.0, 1300.0, 700.0, 1280.0}) {
    app.tester.setWindowSize({width, 720});
    app.settle();
  }
  EXPECT_EQ(app.analyticsRequests(), 1u);
  app.tester.tap(byTooltip("Refresh"));
  app.waitForRequests("GET", "/admin/analytics", 2);
  EXPECT_EQ(app.analyticsRequests(), 2u);
  // The change of user alone causes a load, with no navigation: one request on opening, one for
  // the refresh and one for this make 3.
  app.signInAs(2, "super_admin");
  app.waitFor("Deletion requests");
  EXPECT_EQ(app.analyticsRequests(), 3u);
}

TEST(AdminDashboard, OnlyTheLatestLoadIsShown) {
  AdminApp app("admin");
  std::atomic<int> calls{0};
  std::atomic<bool> releaseFirst{false};
  app.analyticsReply = [&](const testsupport::RecordedRequest&) {
    // The first request is held and a later one is answered at once, so the answers arrive in the
    // opposite order to the requests.
    if (++calls == 1) return Reply::json({{"pending_farms", 9}}).until([&] { return releaseFirst.load(); });
    return Reply::json({{"pending_farms", 2}});
  };
  app.go("/admin/dashboard");
  app.waitForRequests("GET", "/admin/analytics", 1);
  app.tester.tap(byTooltip("Refresh"));
  app.waitFor("2 pending");
  // The older answer is let go after the newer one is on screen; settling gives it the chance to
  // overwrite the 2 with its 9.
  releaseFirst = true;
  app.settle();
  app.tester.expectText("2 pending");
  app.tester.expectNoText("9 pending");
}

TEST(AdminDashboard, FailuresShowTheirTextAndTryAgainLoads) {
  struct Case {
    const char* name;
    std::function<Reply()> reply;
    std::string text;
  };
  // The last two cases arrive with a good status but values of the wrong kind: a count that is not
  // whole and a revenue sent as a string. They fail the load instead of being rounded or
  // converted. An empty text means that the wording is not checked.
  const std::vector<Case> cases{
      {"server error",
       [] {
         return Reply::json({{"detail", "Database unavailable"}}, 500);
       },
       "Database unavailable"},
      {"count 3.5",
       [] {
         return Reply::json({{"pending_farms", 3.5}});
       },
       ""},
      {"revenue as text",
       [] {
         return Reply::json({{"total_revenue", "1250"}});
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdminApp app("admin");
    app.analyticsReply = [reply = c.reply](const testsupport::RecordedRequest&) { return reply(); };
    app.go("/admin/dashboard");
    app.waitFor("Try Again");
    if (!c.text.empty()) {
      EXPECT_TRUE(app.tester.exists(byTextContaining(c.text)));
    }
    // A failed load must not look like a dashboard with nothing pending.
    EXPECT_FALSE(app.tester.exists(byText("All clear")));
    // Clearing the override brings back the fixture's ordinary answer, so the retry can succeed.
    app.analyticsReply = nullptr;
    app.tester.tap(byText("Try Again"));
    app.waitFor("Needs attention");
    // The failed load and the retry make 2, so the page did not retry by itself.
    EXPECT_EQ(app.analyticsRequests(), 2u);
  }
  // The back end refuses a role the app has not heard of yet.
  AdminApp demoted("admin");
  // Only the server's view of the role changes. The app still takes the user for an admin and
  // opens the page, so the refusal comes from the request.
  demoted.backendSees("farmer");
  demoted.go("/admin/dashboard");
  demoted.waitFor("Try Again");
  demoted.tester.expectText("Not enough permissions");
}

TEST(AdminDashboard, AnAnswerWithoutABodyOffersRetry) {
  AdminApp app("admin");
  // A good status with an empty body is a state of its own: its button says "Retry", where a
  // failed load offers "Try Again".
  app.analyticsReply = [](const testsupport::RecordedRequest&) { return Reply::text("", 200); };
  app.go("/admin/dashboard");
  app.waitFor("No data available");
  app.tester.expectText("Platform analytics could not be loaded.");
  app.analyticsReply = nullptr;
  app.tester.tap(byText("Retry"));
  app.waitFor("Needs attention");
}

TEST(AdminDashboard, InTheHomeTabOnlyRefreshAndAdminHome) {
  AdminApp app("admin");
  // The true argument selects the form used inside the home tab, which drops the title and the
  // tooltips that would leave the app's home.
  app.show(make<AdminDashboardPage>(true));
  app.waitFor("Needs attention");
  EXPECT_TRUE(app.tester.exists(byTooltip("Refresh")));
  EXPECT_TRUE(app.tester.exists(byTooltip("Admin Home")));
  for (const char* absent : {"Back to app", "Logout"}) EXPECT_FALSE(app.tester.exists(byTooltip(absent))) << absent;
  EXPECT_FALSE(app.tester.exists(byText("Admin Dashboard")));

  // In the home screen itself: "Admin Home" leaves it for the console's home.
  AdminApp home("admin");
  home.go("/home");
  home.tester.select(byKind(PrimitiveKind::NavigationRail), "Admin");
  home.waitFor("Needs attention");
  home.tester.tap(byTooltip("Admin Home"));
  home.settle();
  EXPECT_EQ(home.router().location(), "/admin/home");
}

TEST(AdminDashboard, PushedOverAnotherPageItLeadsBack) {
  AdminApp app("admin");
  app.go("/home");
  app.settle();
  // Detached because the test does not wait for a result from the pushed page.
  detach(app.router().pushAny("/admin/dashboard"));
  app.waitFor("Needs attention");
  app.tester.tap(byTooltip("Back"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/home");
}

TEST(AdminDashboard, LogoutAsksAsTheHomePageDoes) {
  // Set before the app is built, since the test expects logging out to end on the login page.
  hub::onboarding::OnboardingRegistry::setComplete(true);
  AdminApp app("admin");
  app.go("/admin/dashboard");
  app.waitFor("Needs attention");
  app.tester.tap(byTooltip("Logout"));
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/admin/dashboard");
  app.tester.tap(byTooltip("Logout"));
  // The word can be on screen more than once while the dialog is open; the last match is the
  // dialog's button.
  app.tester.tap(byText("Logout").last());
  app.settle();
  EXPECT_FALSE(app.container().read(authProvider).isAuthenticated);
  EXPECT_EQ(app.router().location(), "/login");
}
