// The orders list against the fake back end: who gets which title, tabs and
// `role`, the status query, the empty answer, and the tile's texts and rule.

#include <atomic>

#include <gtest/gtest.h>

#include "features/marketplace_orders/presentation/widgets/order_card.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byText;
using marketplace_orders::orderCardDate;
using marketplace_orders::orderPaymentChip;
using marketplace_orders::orderStatusColor;
using marketplace_orders::orderStatusIcon;
using nlohmann::json;
using testing::MarketplaceBackend;

// Each case starts its own app and back end, so the recorded requests begin empty and `back()` is
// that case's own. The farmer row opens a route without a role and still expects `seller` to be
// sent, while the customer and admin rows expect a role only when the route names one.
TEST(OrdersPage, TitleTabsAndRoleFollowTheViewerAndTheRoute) {
  struct Case {
    std::string role, route, title;
    // `nullopt` means that the query must carry no `role` at all, since the optional is compared
    // as a whole.
    std::optional<std::string> sentRole;
    bool roleTabs;
  };
  const Case cases[] = {
      {"customer", "/marketplace/orders", "My Orders", std::nullopt, false},
      {"customer", "/marketplace/orders?role=seller", "Sales", "seller", false},
      {"customer", "/orders?role=buyer", "My Orders", "buyer", false},
      {"farmer", "/marketplace/orders", "Orders", "seller", true},
      {"admin", "/orders", "My Orders", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role + " " + c.route);
    testsupport::AppHarness app(c.role);
    MarketplaceBackend backend(app);
    app.go(c.route);
    // `back()` below needs at least one recorded request, so the load has to be waited for before
    // the list is read.
    app.waitForRequests("GET", "/orders/");
    app.waitFor(c.title);
    const auto sent = app.sent("GET", "/orders/").back();
    EXPECT_EQ(sent.queryParam("role"), c.sentRole);
    EXPECT_FALSE(sent.queryParam("status").has_value());
    EXPECT_EQ(app.tester.exists(byText("Purchases")), c.roleTabs);
    if (c.roleTabs) {
      app.tester.tap(byText("Purchases"));
      // The count runs from the start of the app: opening the page made the first request and the
      // tap makes the second. Waiting for one would pass at once, and `back()` could still read
      // the `seller` request.
      app.waitForRequests("GET", "/orders/", 2);
      EXPECT_EQ(app.sent("GET", "/orders/").back().queryParam("role"), std::optional<std::string>("buyer"));
    }
  }
}

TEST(OrdersPage, StatusTabsAskByStatusAndTheTileReadsAsSent) {
  testsupport::AppHarness app("customer");
  MarketplaceBackend backend(app);
  // Order 42 has no `order_number`, so its title falls back to "Order #42". It is delivered with
  // its payment pending, which reads "Not recorded paid"; order 43 simply reads "paid".
  backend.orders = {{{"id", 42}, {"status", "delivered"}, {"payment_status", "pending"}, {"total_amount", 1500.5}},
                    {{"id", 43},
                     {"order_number", "ORD-43"},
                     {"status", "pending"},
                     {"payment_status", "paid"},
                     {"total_amount", 900}}};
  app.go("/marketplace/orders");
  app.waitFor("Order #42");
  EXPECT_TRUE(app.tester.exists(byText("ORD-43")));
  EXPECT_TRUE(app.tester.exists(byText("Not recorded paid")));
  EXPECT_TRUE(app.tester.exists(byText("paid")));
  EXPECT_TRUE(app.tester.exists(byText("1500.5 MWK")));
  EXPECT_TRUE(app.tester.exists(byText("900 MWK")));
  app.tester.tap(byText("Delivered"));
  app.waitForRequests("GET", "/orders/", 2);
  // The tab's choice has to reach the back end as a query parameter; hiding tiles on the page
  // alone would fail here.
  EXPECT_EQ(app.sent("GET", "/orders/").back().queryParam("status"), std::optional<std::string>("delivered"));
  app.waitFor("Order #42");
  EXPECT_FALSE(app.tester.exists(byText("ORD-43")));
  app.tester.tap(byText("Order #42"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/marketplace/orders/42");
}

TEST(OrdersPage, AnAnswerWithoutItemsIsEmptyAndAFailureOffersRetry) {
  testsupport::AppHarness app("customer");
  MarketplaceBackend backend(app);
  // An object without `items` counts as an empty list, whereas `items` of the wrong type, set
  // further down, counts as a failed load.
  backend.ordersAnswer = json::object();
  app.go("/orders");
  app.waitFor("No orders found");
  backend.ordersAnswer = json{{"items", "not a list"}};
  app.tester.tap(byText("All"));
  app.waitFor("Failed to load orders");
  // With the fixed answer taken away, the retry is answered from `orders`, so order 7 can show up.
  backend.ordersAnswer.reset();
  backend.orders = {{{"id", 7}, {"status", "pending"}}};
  app.tester.tap(byText("Try Again"));
  app.waitFor("Order #7");
}

TEST(OrdersPage, ALateAnswerForAnEarlierTabIsDropped) {
  testsupport::AppHarness app("customer");
  std::atomic<bool> releaseAll{false};
  // Only the delivered query is answered at once, with order 2. Other queries get order 1, held
  // back until `releaseAll` is set.
  app.server.on("GET", "/api/v1/orders/", [&](const testsupport::RecordedRequest& r) {
    if (r.queryParam("status") == std::optional<std::string>("delivered"))
      return testsupport::Reply::json({{"items", {{{"id", 2}, {"status", "delivered"}}}}});
    return testsupport::Reply::json({{"items", {{{"id", 1}, {"status", "pending"}}}}}).until([&] {
      return releaseAll.load();
    });
  });
  app.go("/orders");
  // The first request must be under way before the tab changes, or there would be no earlier
  // answer to arrive late.
  app.waitForRequests("GET", "/orders/", 1);
  app.tester.tap(byText("Delivered"));
  app.waitFor("Order #2");
  // The held answer arrives only now, after order 2 is on the page. `settle()` gives the page time
  // to take it, which would show order 1 if late answers were not dropped.
  releaseAll = true;
  app.settle();
  app.tester.expectText("Order #2");
  app.tester.expectNoText("Order #1");
}

TEST(OrderCard, StatusColourAndIconIgnoreLetterCase) {
  struct Case {
    std::string status;
    std::uint32_t colour;
    std::string icon;
  };
  // "Shipped" and "PENDING" cover mixed and upper case. "refunded" has a colour of its own but
  // shares the `receipt` icon.
  const Case cases[] = {{"Shipped", 0xFF7B1FA2, "local_shipping"}, {"refunded", 0xFFC62828, "receipt"},
                        {"PENDING", 0xFFF9A825, "schedule"},       {"", 0xFF78716C, "receipt"},
                        {"delivered", 0xFF43A047, "check_circle"}, {"confirmed", 0xFF1E88E5, "check_circle_outline"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(orderStatusColor(c.status), engine::Color{c.colour});
    EXPECT_EQ(orderStatusIcon(c.status), c.icon);
  }
  // A date that cannot be read yields no date instead of an error.
  EXPECT_EQ(orderCardDate(marketplace_orders::OrderSummary::fromJson(json{{"created_at", "not a date"}})),
            std::nullopt);
  EXPECT_EQ(orderPaymentChip(marketplace_orders::OrderSummary::fromJson(json{{"payment_status", ""}})), std::nullopt);
}

}  // namespace
}  // namespace hub::marketplace
