// The analytics page and the platform monitor over the same figures.

#include <gtest/gtest.h>

#include "features/admin/presentation/widgets/admin_figures.h"
#include "tests/admin/admin_fixture.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using testsupport::Reply;

// The rate is completed over total orders, and the average is revenue over completed orders, not
// over all of them. With 2 of 3 completed and 1000 in revenue that gives 66.7% and 500.00; with 3
// of 4 it gives 75.0% and 333.33. No orders must give zeros instead of a division by zero, even
// with the other keys missing.
TEST(AdminAnalyticsPage, DerivedRatesAndMoney) {
  struct Case {
    nlohmann::json body;
    const char* rate;
    const char* average;
  };
  for (const Case& c :
       {Case{{{"total_orders", 3}, {"completed_orders", 2}, {"total_revenue", 1000}}, "66.7%", "500.00 MWK"},
        Case{{{"total_orders", 0}}, "0.0%", "0.00 MWK"},
        Case{{{"total_orders", 4}, {"completed_orders", 3}, {"total_revenue", 1000}}, "75.0%", "333.33 MWK"}}) {
    SCOPED_TRACE(c.body.dump());
    AdminApp app("admin");
    // The body is set before the page opens, since opening it is what asks for the figures.
    app.analytics = c.body;
    app.go("/admin/analytics");
    app.waitFor("Performance Metrics");
    app.tester.expectText(c.rate);
    app.tester.expectText(c.average);
  }
}

TEST(AdminAnalyticsPage, SectionsKeepTwoColumnsOnAnyWidth) {
  // One narrow and one very wide window, to show that the column count does not follow the width.
  for (double width : {500.0, 1600.0}) {
    SCOPED_TRACE(width);
    AdminApp app("admin");
    app.tester.setWindowSize({width, 900});
    app.analytics = {{"total_revenue", 1250}};
    app.go("/admin/analytics");
    app.waitFor("Platform Statistics");
    app.tester.expectText("1250.00 MWK");
    const Rect first = app.tester.rectOf(byText("Total Users"));
    const Rect second = app.tester.rectOf(byText("Farmers"));
    const Rect third = app.tester.rectOf(byText("Customers"));
    // Two columns mean that the second tile shares the first one's row, while the third starts a
    // new row at the first one's left edge. Three columns would put the third beside them, and one
    // column would put the second below.
    EXPECT_DOUBLE_EQ(first.y, second.y);
    EXPECT_GT(second.x, first.x);
    EXPECT_GT(third.y, first.y);
    EXPECT_DOUBLE_EQ(third.x, first.x);
  }
}

TEST(AdminAnalyticsPage, AFailureReadsItsOwnTextAndRetryAsksAgain) {
  AdminApp app("admin");
  app.analyticsReply = [](const testsupport::RecordedRequest&) { return Reply::withStatus(502); };
  app.go("/admin/analytics");
  app.waitFor("Failed to load analytics");
  // Clearing the override brings back the normal answer, so the retry can succeed.
  app.analyticsReply = nullptr;
  app.tester.tap(byText("Try Again"));
  app.waitFor("Platform Statistics");
  // One request for the failed load and one for the tap, so the page does not retry by itself.
  EXPECT_EQ(app.analyticsRequests(), 2u);
}

TEST(AdminMonitor, WorkWaitingIsInAlertOnlyAboveZero) {
  AnalyticsModel m;
  // These pointers are used after the loop, which relies on monitorModules() handing out a table
  // that outlives it.
  const MonitorTile* pendingFarms = nullptr;
  const MonitorTile* totalUsers = nullptr;
  size_t tiles = 0;
  for (const auto& module : monitorModules())
    for (const auto& tile : module.tiles) {
      ++tiles;
      if (tile.label == "Pending farms") pendingFarms = &tile;
      if (tile.label == "Total users") totalUsers = &tile;
    }
  // Every counter but cancelled_orders, which the monitor does not list.
  EXPECT_EQ(tiles, 59u);
  ASSERT_TRUE(pendingFarms && totalUsers);
  // A fresh model has no pending farms, so nothing is waiting. One pending farm raises the alert,
  // while ten users do not, because that tile is a plain count and not a queue of work.
  EXPECT_FALSE(monitorMetric(m, *pendingFarms).alert);
  m.pendingFarms = 1;
  m.totalUsers = 10;
  EXPECT_TRUE(monitorMetric(m, *pendingFarms).alert);
  EXPECT_FALSE(monitorMetric(m, *totalUsers).alert);
  EXPECT_EQ(monitorMetric(m, *totalUsers).displayValue(), "10");
  // The limits are inclusive from below: 1200 already gets four columns, 1199 still gets three,
  // and 599 is down to two.
  for (const auto& [width, columns] : std::vector<std::pair<double, int>>{{1199, 3}, {1200, 4}, {599, 2}})
    EXPECT_EQ(monitorColumns(width), columns) << width;

  AdminApp app("admin");
  app.analytics = {{"pending_farms", 1}, {"total_users", 10}};
  app.go("/admin/monitor");
  app.waitFor("Pending farms");
  // Of the two figures sent, only pending_farms is work waiting, so the badge must appear exactly
  // once.
  EXPECT_EQ(app.tester.count(byText("Needs attention")), 1);
  // Revenue is not in the answer, and a missing figure must read as zero money.
  app.tester.expectText("0.00 MWK");
}

// The list holds 59 pairs, one for each tile counted in the test above, so adding a tile means
// changing both places. Several tiles share a route, and some differ only in the query, which is
// part of the compared location.
TEST(AdminMonitor, EveryTilePushesItsRoute) {
  // Written out as the back end's owner reads the monitor, not taken from its table.
  const std::vector<std::pair<const char*, const char*>> routes{
      {"Total users", "/admin/users"},
      {"Farmers", "/admin/users?role=farmer"},
      {"Customers", "/admin/users?role=customer"},
      {"Farm employees", "/admin/users?role=farm_employee"},
      {"Admins & moderators", "/admin/users"},
      {"Pending verifications", "/admin/verifications"},
      {"Deletion requests", "/admin/deletion-requests"},
      {"Total farms", "/admin/farms"},
      {"Active farms", "/admin/farms"},
      {"Pending farms", "/admin/farms"},
      {"Rejected farms", "/admin/farms"},
      {"Total products", "/admin/market"},
      {"Active products", "/admin/market"},
      {"Pending products", "/admin/market?status=pending"},
      {"Rejected products", "/admin/market"},
      {"Active listing boosts", "/admin/oversight?tab=boosts"},
      {"Total orders", "/admin/market?tab=orders"},
      {"Pending orders", "/admin/market?tab=orders&status=pending"},
      {"Active orders", "/admin/market?tab=orders"},
      {"Completed orders", "/admin/market?tab=orders&status=delivered"},
      {"Unsettled (delivered, unpaid)", "/admin/market?tab=orders"},
      {"Pending offers", "/admin/oversight?tab=offers"},
      {"Revenue (delivered)", "/admin/analytics"},
      {"Total invoices", "/admin/accounting"},
      {"Open invoices (sent)", "/admin/accounting"},
      {"Overdue invoices", "/admin/accounting"},
      {"Total bills (AP)", "/admin/accounting"},
      {"Booking clients", "/admin/oversight?tab=clients"},
      {"Total bookings", "/admin/oversight?tab=bookings"},
      {"Pending bookings", "/admin/oversight?tab=bookings"},
      {"Upcoming (7 days)", "/admin/oversight?tab=bookings"},
      {"CRM leads (all)", "/admin/oversight?tab=crm"},
      {"CRM leads (open)", "/admin/oversight?tab=crm"},
      {"CRM follow-ups due", "/admin/oversight?tab=crm"},
      {"CRM activities", "/admin/oversight?tab=crm-activities"},
      {"Collaborations (all)", "/admin/oversight?tab=collaborations"},
      {"Active collaborations", "/admin/oversight?tab=collaborations"},
      {"Pending collab changes", "/admin/oversight?tab=collab-changes"},
      {"Farm team members", "/admin/oversight?tab=teams"},
      {"Knowledge requests", "/admin/knowledge"},
      {"Knowledge responses", "/admin/knowledge"},
      {"Pending flags", "/admin/knowledge"},
      {"Pending vet credentials", "/admin/vet/credentials"},
      {"Certified veterinarians", "/admin/vet/credentials"},
      {"Pending AI contributions", "/admin/vet/contributions"},
      {"Approved contributions", "/admin/vet/contributions"},
      {"Total contributions", "/admin/vet/contributions"},
      {"Active farmer posts", "/admin/oversight?tab=posts"},
      {"Open group buys", "/admin/oversight?tab=group-buys"},
      {"Standing orders", "/admin/oversight?tab=standing-orders"},
      {"Active challenges", "/admin/oversight?tab=challenges"},
      {"Daily spins today", "/admin/oversight"},
      {"Customer favorites", "/admin/oversight"},
      {"Chat rooms", "/admin/oversight?tab=chat"},
      {"Messages (24h)", "/admin/oversight?tab=chat"},
      {"Notifications (all time)", "/admin/notifications"},
      {"Price board entries", "/admin/market-intelligence"},
      {"Demand board entries", "/admin/market-intelligence"},
      {"Sell-assist rules", "/admin/oversight?tab=sell-assist"},
  };
  AdminApp app("admin");
  app.go("/admin/monitor");
  app.waitFor("Total users");
  for (const auto& [label, route] : routes) {
    app.tester.tap(byText(label));
    app.settle();
    EXPECT_EQ(app.router().location(), route) << label;
    // Popping brings the monitor back for the next tap, which works only if the tile pushed its
    // route and did not replace the monitor.
    app.router().pop();
    app.settle();
    // Fatal, because away from the monitor the remaining labels could not be tapped and would bury
    // the first failure.
    ASSERT_EQ(app.router().location(), "/admin/monitor");
  }
  // The count also covers the visit to /admin/analytics through the revenue tile, so that page
  // must not fetch the figures again either.
  EXPECT_EQ(app.analyticsRequests(), 1u) << "coming back asks nothing";
}

TEST(AdminMonitor, FailureAndEmptyAnswer) {
  AdminApp app("admin");
  app.analyticsReply = [](const testsupport::RecordedRequest&) { return Reply::withStatus(500); };
  app.go("/admin/monitor");
  app.waitFor("Failed to load platform metrics");
  // A 200 with an empty body is not an error: it must lead to the "No data" text and not to the
  // failure message.
  app.analyticsReply = [](const testsupport::RecordedRequest&) { return Reply::text("", 200); };
  app.tester.tap(byText("Try Again"));
  app.waitFor("No data");
  app.tester.expectText("Platform metrics could not be loaded.");
}
