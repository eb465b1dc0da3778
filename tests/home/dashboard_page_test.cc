// The dashboard tab against the fake back end: tiles and quick actions per
// role, the counters, the recent activity and the pull that refreshes them
// in order.

#include <gtest/gtest.h>

#include "features/home/presentation/pages/dashboard_page.h"
#include "home_test_support.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::home_test {
namespace {

using namespace engine;
using Json = nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Makes an activity answer whose entries share one type and have ids counting from 1, without
// metadata or time: activities(2, "knowledge_shared") gives ids 1 and 2, so the same title appears
// twice on the page. The tests around it build a harness for one role, script the server's answers
// before the page opens, show the page alone or go through the router, and then pump until an
// expected text is there.
Json activities(int count, const char* type = "message_sent") {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) items.push_back({{"id", i + 1}, {"activity_type", type}});
  return {{"items", items}};
}

TEST(Dashboard, TilesAndQuickActionsFollowTheRole) {
  struct Case {
    std::string role;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      {"farmer", {"My Farms", "Challenges", "Seller hub", "Log today"}, {"Browse Products", "Admin Home"}},
      {"super_admin", {"Admin Dashboard", "Knowledge mod", "Admin Home"}, {"My Farms"}},
      {"moderator", {"Browse Products", "Delivery planner", "My offers"}, {"Admin Dashboard", "My Farms"}},
  };
  // Each role gets a new harness, so nothing loaded for one role can satisfy the checks of the
  // next.
  for (const auto& c : cases) {
    testsupport::AppHarness app(c.role);
    app.show(make<home::DashboardPage>());
    app.tester.pump();
    // A shown label may occur more than once, as a tile and as a chip, so one match is enough; an
    // absent label must have no match at all.
    for (const auto& text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text).first())) << c.role << ": " << text;
    for (const auto& text : c.absent) EXPECT_FALSE(app.tester.exists(byText(text))) << c.role << ": " << text;
  }
  testsupport::AppHarness admin("super_admin");
  admin.show(make<home::DashboardPage>());
  EXPECT_EQ(admin.tester.count(byText("Deletion requests")), 2);  // a tile and a chip
}

TEST(Dashboard, ATileOpensItsRouteOnTopOfTheShell) {
  testsupport::AppHarness app("farmer");
  // The shell is opened through the router instead of show(), because the tile has to land on top
  // of an existing route.
  app.go("/home");
  app.tester.tap(byText("Multi-farm overview").first());
  pumpUntilOrFail(
      app, [&] { return !app.router().isNavigating(); }, "navigation");
  EXPECT_EQ(app.router().location(), "/farms/overview");
  // The location alone would look the same after a replacement; canPop() shows that the shell is
  // still underneath.
  EXPECT_TRUE(app.router().canPop());
}

TEST(Dashboard, AnEmployeeWithoutPermissionsGetsNoAccessNamingTheEmployer) {
  testsupport::AppHarness app("farm_employee");
  // The empty permission list is what leaves "No access" as the tile, and owner_name feeds both
  // the strip and the message. The answer is scripted before the shell opens.
  app.server.onJson("GET", "/api/v1/farmer-team/context",
                    {{"is_employee", true}, {"owner_name", "Banda Farms"}, {"permissions", Json::array()}});
  app.go("/home");
  // The strip's text proves that the employee answer has arrived, so the tile tapped next is built
  // from it.
  app.waitForText("Working under Banda Farms's farm account");
  app.tester.tap(byText("No access"));
  app.tester.pump();
  app.tester.expectText("Your employer (Banda Farms) has not granted any permissions yet.");
  app.tester.expectText("Browse");  // the customer chips
}

TEST(Dashboard, CountersShowTheSummaryAndDisappearWhenItFails) {
  testsupport::AppHarness app("farmer");
  // No product counter is sent, yet its label is still expected below: a missing counter counts as
  // 0. The streak is shown because 3 is above zero.
  app.server.onJson("GET", "/api/v1/users/me/summary", {{"orders_count", 4}, {"farms_count", 2}, {"max_streak", 3}});
  app.show(make<home::DashboardPage>());
  app.waitForText("Streak");
  app.tester.expectText("Products");
  app.tester.expectText("4");

  // A second harness starts without counters, so none loaded earlier can be on the page when the
  // request fails.
  testsupport::AppHarness failing("farmer");
  failing.server.onJson("GET", "/api/v1/users/me/summary", {{"detail", "down"}}, 500);
  failing.show(make<home::DashboardPage>());
  // The request is recorded before its answer reaches the page. The extra 50 ms and the settling
  // let the failure be handled, so that the absence of "Orders" is checked after it and not while
  // loading.
  failing.tester.pumpUntil([&] { return failing.requestsTo("GET", "/users/me/summary") == 1; });
  failing.tester.pump(std::chrono::milliseconds(50));
  failing.tester.pumpUntilSettled();
  EXPECT_FALSE(failing.tester.exists(byText("Orders")));
}

TEST(Dashboard, RecentActivityStatesAndItsRetry) {
  testsupport::AppHarness app("customer");
  app.server.onJson("GET", "/api/v1/activities/recent", {{"detail", "down"}}, 500);
  app.show(make<home::DashboardPage>());
  app.waitForText("Could not load activity");
  // The new answer must be in place before the tap, since the error text itself is the retry
  // button. An object without "items" reads as an empty list, not as a failure.
  app.server.onJson("GET", "/api/v1/activities/recent", Json::object());
  app.tester.tap(byText("Could not load activity"));
  app.waitForText("No recent activity yet");
  EXPECT_EQ(app.server.requestsTo("GET", "/api/v1/activities/recent")[0].queryParam("limit"), "10");
}

TEST(Dashboard, ThePullReloadsActivityThenCountersAndKeepsTheListWhenTheServerFails) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", "/api/v1/activities/recent", activities(2, "knowledge_shared"));
  app.server.onJson("GET", "/api/v1/users/me/summary", {{"orders_count", 4}});
  app.show(make<home::DashboardPage>());
  // Both parts must be on the page before the pull; otherwise the later checks on what stays and
  // what goes would prove nothing.
  app.waitForText("Knowledge Shared");
  app.waitForText("Orders");
  std::vector<std::string> order;
  app.server.clearRequests();
  // This handler and the next replace the scripted answers and note the order of arrival. Both
  // fail, so the summary request also shows that a failed activity reload does not stop the pull.
  app.server.on("GET", "/api/v1/activities/recent", [&](const RecordedRequest&) {
    order.push_back("activity");
    return Reply::json({{"detail", "down"}}, 500);
  });
  app.server.on("GET", "/api/v1/users/me/summary", [&](const RecordedRequest&) {
    order.push_back("summary");
    return Reply::json({{"detail", "down"}}, 500);
  });
  app.tester.pullToRefresh(byKind(PrimitiveKind::Scroll).first());
  app.tester.pumpUntil([&] { return order.size() == 2; });
  app.tester.pump(std::chrono::milliseconds(50));
  app.tester.pumpUntilSettled();
  // Comparing the whole vector checks the order and that neither request was repeated by then.
  EXPECT_EQ(order, (std::vector<std::string>{"activity", "summary"}));
  EXPECT_EQ(app.tester.count(byText("Knowledge Shared")), 2);  // the list stays
  EXPECT_FALSE(app.tester.exists(byText("Could not load activity")));
  EXPECT_FALSE(app.tester.exists(byText("Orders")));  // the counters row goes
}

TEST(Dashboard, ActivityRowsOpenTheirTargetAndSeeAllActivityOpensTheList) {
  testsupport::AppHarness app("farmer");
  // The first entry has an integer id, and the second a text that is no integer.
  app.server.onJson("GET", "/api/v1/activities/recent",
                    {{"items",
                      {{{"activity_type", "farm_log_created"}, {"activity_metadata", {{"farm_id", 5}}}},
                       {{"activity_type", "order_placed"}, {"activity_metadata", {{"order_id", "../admin"}}}}}}});
  app.go("/home");
  app.waitForText("Farm Log Created");
  // "../admin" gives no target route, so the tap must leave the location alone. This runs first,
  // while the shell is still at "/home".
  app.tester.tap(byText("Order Placed"));
  app.tester.pump();
  EXPECT_EQ(app.router().location(), "/home");
  app.tester.tap(byText("Farm Log Created"));
  pumpUntilOrFail(
      app, [&] { return !app.router().isNavigating(); }, "navigation");
  // farm_id 5 becomes the middle part of the path.
  EXPECT_EQ(app.router().location(), "/farms/5/logs");
  // Going back puts the dashboard on top again, so its last link can be tapped.
  app.router().pop();
  app.tester.pump();
  app.tester.tap(byText("See all activity"));
  pumpUntilOrFail(
      app, [&] { return !app.router().isNavigating(); }, "navigation");
  EXPECT_EQ(app.router().location(), "/profile/activities");
}

}  // namespace
}  // namespace hub::home_test
