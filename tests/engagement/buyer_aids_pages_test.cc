// The savings and delivery planner pages against the engagement back end.
#include <gtest/gtest.h>

#include "tests/engagement/engagement_fixture.h"

namespace hub::engagement {
namespace {

using engine::byText;
using nlohmann::json;
using testing::EngagementBackend;

// Amounts appear as plain numbers, 48250.5 with no thousands separator or currency; only the
// streak and the order count get words around them.
TEST(SavingsPage, ShowsTheFiguresAsReceived) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.savings = {
      {"total_spent", 48250.5}, {"estimated_savings_mwk", 3150}, {"local_shop_streak_weeks", 4}, {"orders_count", 9}};
  app.go("/engagement/savings");
  app.waitFor("This month");
  app.tester.expectText("Your spending and savings from shopping local.");
  app.tester.expectText("48250.5");
  app.tester.expectText("3150");
  app.tester.expectText("4 wks");
  app.tester.expectText("Orders: 9");
  // A new window size lays the page out again, and the count of one below shows that this does not
  // fetch again.
  app.tester.setWindowSize({800, 600});
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/engagement/savings"), 1u);
}

TEST(DeliveryPlannerPage, ShowsTheSentenceOfThePattern) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.deliveryPlanner = {{"predicted_day_name", "Friday"}, {"sample_size", 6}};
  app.go("/engagement/delivery-planner");
  app.waitFor("You usually receive deliveries on Friday (based on 6 orders).");
  app.tester.expectText("Your delivery pattern");
  app.tester.setWindowSize({800, 600});
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/engagement/delivery-planner"), 1u);
}

TEST(BuyerAidsPages, AFailedLoadShowsTryAgainAndRetryLoads) {
  struct Case {
    const char* route;
    const char* path;
    const char* loaded;
  };
  // Each element names its type, because a bare braced list would leave the loop's range without a
  // type to deduce.
  for (const Case& c :
       {Case{"/engagement/savings", "/engagement/savings", "This month"},
        Case{"/engagement/delivery-planner", "/engagement/delivery-planner", "Your delivery pattern"}}) {
    SCOPED_TRACE(c.route);
    // A fresh harness each round starts the request count at zero. The backend comes after it
    // because its destructor still uses the harness's server.
    testsupport::AppHarness app("customer");
    EngagementBackend backend(app);
    backend.fail("GET", c.path);
    app.go(c.route);
    app.waitFor("Try Again");
    // The backend looks up failures on each request, so removing the entry is enough for the retry
    // to get the normal answer.
    backend.heal("GET", c.path);
    app.tester.tap(byText("Try Again"));
    app.waitFor(c.loaded);
    // The refused request counts as well: one failed load and one retry.
    EXPECT_EQ(app.requestsTo("GET", c.path), 2u);
  }
}

}  // namespace
}  // namespace hub::engagement
