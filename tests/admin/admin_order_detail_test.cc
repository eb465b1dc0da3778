// The console's order page against the fake back end: both requests, the
// overview, items and activity as they come, the two dialogs (closed before
// anything is sent) and the failures, reported without prefix.

#include <gtest/gtest.h>

#include "tests/admin/market_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::consoleOrder;
using hub::admin::testing::MarketBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Serves the one order given. Its id should be 8, the default of open() and the id that loads()
// counts.
struct OrderScreen {
  explicit OrderScreen(json order) : app("admin"), backend(app) { backend.orders = {std::move(order)}; }
  void open(std::int64_t id = 8) {
    app.go("/admin/orders/" + std::to_string(id));
    // The actions request is the one waited for; the page asks for the order and for its action
    // log.
    app.waitForRequests("GET", "/admin/orders/" + std::to_string(id) + "/actions");
    app.settle();
  }
  // One after opening; a second shows that the page has reloaded.
  std::size_t loads() { return app.requestsTo("GET", "/admin/orders/8"); }

  AdminApp app;
  MarketBackend backend;
};

// An order with every optional line filled in. Its second item has neither name nor unit, to bring
// out the fallbacks for an item.
json fullOrder() {
  json order = consoleOrder(8, "shipped");
  order["shipping_address"] = "Area 47, Lilongwe";
  order["shipping_phone"] = "+265999";
  order["notes"] = "Leave at gate";
  order["payment_method"] = "cash";
  order["items"] = json::array(
      {{{"product_name", "Eggs"}, {"quantity", 3}, {"unit", "tray"}, {"unit_price", 2500}, {"total_price", 7500}},
       {{"quantity", 1}, {"unit_price", 10.5}, {"total_price", 10.5}}});
  return order;
}

TEST(AdminOrderDetail, TheOverviewItemsAndActivityReadAsTheyCome) {
  json order = fullOrder();
  order["total_amount"] = 1500.005;
  OrderScreen screen(order);
  // Three entries, each with less in it: a complete one, one with just the admin, and an empty
  // object. All three must still be shown.
  screen.backend.orderActions[8] =
      json::array({{{"description", "Marked shipped"}, {"created_at", "2025-01-05T15:07:00Z"}, {"admin_id", 2}},
                   {{"admin_id", 7}},
                   json::object()});
  screen.open();
  auto& t = screen.app.tester;
  t.expectText("Order #ORD-8");
  for (const char* text : {"Status: shipped", "Payment: pending", "Total: 1500.01", "Buyer: #3", "Seller: #4",
                           "Address: Area 47, Lilongwe", "Phone: +265999", "Notes: Leave at gate"})
    t.expectText(text);
  t.expectText("Eggs");
  t.expectText("3 tray x 2500");
  t.expectText("7500");
  t.expectText("Item");
  // The missing unit leaves nothing between its two spaces, hence the double space. The price 10.5
  // gets two decimals, while the whole 2500 above has none.
  t.expectText("1  x 10.50");
  t.expectText("Marked shipped");
  t.expectText("Jan 5, 2025 3:07 PM \u00b7 Admin #2");
  // Without a date the line is the admin alone, with no dot in front.
  t.expectText("Admin #7");
  // The two entries without a description fall back to this text, the empty object included.
  EXPECT_EQ(t.count(byText("Admin action")), 2);
  t.expectNoText("No admin actions recorded yet");
}

TEST(AdminOrderDetail, MissingPartsLeaveTheirLinesOut) {
  json order = consoleOrder(8, "pending");
  order.erase("order_number");
  OrderScreen screen(order);
  screen.open();
  auto& t = screen.app.tester;
  t.expectText("Order #8");
  t.expectText("Items");
  // The match is on the whole text, so the "Items" heading does not count. An order without items
  // must not produce a row with the fallback name.
  EXPECT_FALSE(t.exists(byText("Item")));
  t.expectText("No admin actions recorded yet");
  EXPECT_FALSE(t.exists(byTextContaining("Phone: ")));
  EXPECT_FALSE(t.exists(byTextContaining("Address: ")));
}

TEST(AdminOrderDetail, ASaveUntouchedSendsTheCurrentStatusOnlyWhenItIsListed) {
  struct Case {
    const char* status;
    std::optional<std::string> sent;
  };
  // "shipped" is in the dropdown and so is preselected and sent as it stands; "refunded" is not,
  // so there is nothing to send.
  for (const Case& c : {Case{"shipped", "shipped"}, Case{"refunded", std::nullopt}}) {
    SCOPED_TRACE(c.status);
    OrderScreen screen(consoleOrder(8, c.status));
    screen.open();
    screen.app.tester.tap(byText("Update status"));
    screen.app.settle();
    screen.app.tester.expectText("Update order #ORD-8");
    // Counted from zero in the order Pending, Confirmed, Processing, Shipped, the current status
    // is 3; -1 means no selection.
    EXPECT_EQ(screen.app.tester.primitive(byFieldLabel("New status")).props<DropdownProps>().selected, c.sent ? 3 : -1);
    // Save can be tapped here with nothing selected and then simply sends nothing, whereas the
    // market page disables its button.
    screen.app.tester.tap(byText("Save"));
    screen.app.settle();
    if (!c.sent) {
      EXPECT_EQ(screen.app.requestsTo("POST", "/admin/orders/8/override"), 0u);
      EXPECT_EQ(screen.loads(), 1u);
      continue;
    }
    screen.app.waitFor("Order status updated");
    EXPECT_EQ(screen.app.sent("POST", "/admin/orders/8/override")[0].json(), json({{"new_status", *c.sent}}));
    // The reload follows the answer to the POST, so it is waited for instead of counted at once.
    screen.app.waitUntil([&] { return screen.loads() == 2; });
  }
}

TEST(AdminOrderDetail, TheSettlementIsSentOnlyWithAPaymentStatus) {
  json order = consoleOrder(8, "delivered");
  order.erase("payment_status");
  // The method already on the order fills the field, and it goes along with the settlement below
  // although nobody types it.
  order["payment_method"] = "mobile money";
  OrderScreen screen(order);
  screen.open();
  screen.app.tester.tap(byText("Payment / settlement"));
  screen.app.settle();
  screen.app.tester.expectText("Payment \u00b7 #ORD-8");
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Payment method")), "mobile money");
  screen.app.tester.tap(byText("Save"));
  screen.app.settle();
  // A filled-in method is not enough: without a payment status no request leaves and no success is
  // reported.
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/orders/8/settlement"), 0u);
  screen.app.tester.expectNoText("Payment updated");

  // Closed before sending: a failure shows on the page, without prefix.
  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    if (method == "POST") return Reply::json({{"detail", "Ledger closed"}}, 409);
    return std::nullopt;
  };
  screen.app.tester.tap(byText("Payment / settlement"));
  screen.app.settle();
  screen.app.tester.select(byFieldLabel("Payment status"), "Paid");
  screen.app.tester.enterText(byFieldLabel("Reference"), " R-9 ");
  screen.app.tester.tap(byText("Save"));
  screen.app.waitFor("Ledger closed");
  screen.app.tester.expectNoText("Payment \u00b7 #ORD-8");
  // The reference typed as " R-9 " is sent trimmed, next to the untouched method.
  EXPECT_EQ(screen.app.sent("POST", "/admin/orders/8/settlement")[0].json(),
            json({{"payment_status", "paid"}, {"payment_method", "mobile money"}, {"payment_reference", "R-9"}}));
  screen.app.settle();
  // After the failed settlement the page keeps the order it has and does not load it again.
  EXPECT_EQ(screen.loads(), 1u);
}

TEST(AdminOrderDetail, AFailedActionsRequestFailsThePage) {
  OrderScreen screen(fullOrder());
  screen.backend.reply = [](const std::string& method, const RecordedRequest& r) -> std::optional<Reply> {
    // The order itself still loads; just its action log fails. That is enough for the page to show
    // the error instead of half its content.
    if (method == "GET" && r.path.ends_with("/actions")) return Reply::json({{"detail", "Log unavailable"}}, 500);
    return std::nullopt;
  };
  screen.open();
  screen.app.waitFor("Log unavailable");
  // The general title stands in for "Order #ORD-8" while the page shows an error.
  screen.app.tester.expectText("Admin order");
  EXPECT_FALSE(screen.app.tester.exists(byText("Admin overview")));
  screen.backend.reply = nullptr;
  screen.app.tester.tap(byText("Try Again"));
  screen.app.waitFor("Admin overview");
  // Try Again starts over with the order too, not just with the request that failed.
  EXPECT_EQ(screen.loads(), 2u);
}

}  // namespace
