// The order detail against the fake back end: what each viewer is offered
// and what it sends, the seller's fee and filing actions, the buyer's rating,
// reorder and amount due, and the failures the page reports.

#include <gtest/gtest.h>

#include <atomic>

#include "features/marketplace/data/providers/cart_provider.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::MarketplaceBackend;

// The stranger is neither buyer nor seller of the order below, so whatever that viewer is offered
// comes from the role alone.
constexpr std::int64_t kBuyer = 5, kSeller = 7, kStranger = 9;

// A pending pickup order of 1000 with nothing paid. Members of extra replace whole top-level
// members, so a test states just what differs, and a null in extra stays in the order as null.
json order(json extra = json::object()) {
  json o = {{"id", 42},
            {"order_number", "ORD-42"},
            {"status", "pending"},
            {"payment_status", "pending"},
            {"buyer_id", kBuyer},
            {"seller_id", kSeller},
            {"total_amount", 1000},
            {"amount_paid", 0},
            {"fulfillment_type", "pickup"},
            {"items",
             {{{"product_id", 3},
               {"product_name", "Tray of eggs"},
               {"quantity", 2},
               {"unit", "tray"},
               {"unit_price", 500},
               {"total_price", 1000}}}}};
  o.update(extra);
  return o;
}

// A plain struct and not a gtest fixture, so that a test can build a fresh app for each case of a
// loop or scope. The back end attaches to app and must be declared after it.
struct OrderDetail {
  testsupport::AppHarness app{"customer"};
  MarketplaceBackend backend{app};

  // Makes o the only stored order, signs the viewer in and waits until the page has loaded. The
  // route is fixed to 42, the id order() sets. Payment methods, contexts and other answers that
  // the page reads while loading must be in place before this call.
  void open(std::int64_t viewer, const std::string& role, json o = order()) {
    backend.orders = {std::move(o)};
    backend.signInAs(viewer, role);
    app.go("/marketplace/orders/42");
    app.waitForText("Order Status");
  }
  // Opens the status menu and picks an entry. It needs the menu button on the page, and it waits
  // for the entry because the menu has to open before the tap can land.
  void choose(const std::string& entry) {
    app.tester.tap(byTooltip("Update status"));
    app.waitFor(entry);
    app.tester.tap(byText(entry));
  }
};

TEST(OrderDetailPage, EachViewerGetsTheStatusMenuItsRoleAllows) {
  struct Case {
    std::int64_t viewer;
    std::string role, status;
    std::vector<std::string> entries;  // empty and !menu: no menu button
    bool menu, participants, message;
  };
  const std::vector<std::string> adminAll = {"Mark Confirmed", "Mark Processing", "Mark Shipped", "Mark Delivered",
                                             "Cancel Order"};
  // The seller's entries depend on the current status, while an administrator gets every step and
  // the buyer can at most cancel. "Pending" with a capital shows that case is ignored. A seller
  // keeps the menu button on a delivered order, though none of the entries checked here is in it;
  // a buyer loses the button. Being a moderator, or a farmer who is not this order's seller, gives
  // nothing.
  const Case cases[] = {
      {kStranger, "admin", "pending", adminAll, true, true, true},
      {kStranger, "super_admin", "Pending", adminAll, true, true, true},
      {kStranger, "moderator", "pending", {}, false, false, false},
      {kStranger, "farmer", "pending", {}, false, false, false},
      {kSeller, "farmer", "pending", {"Mark Confirmed", "Mark Cancelled"}, true, false, true},
      {kSeller, "farmer", "confirmed", {"Mark Processing", "Mark Shipped", "Mark Delivered"}, true, false, true},
      {kSeller, "farmer", "delivered", {}, true, false, true},
      {kBuyer, "customer", "shipped", {"Cancel Order"}, true, false, true},
      {kBuyer, "customer", "processing", {"Cancel Order"}, true, false, true},
      {kBuyer, "customer", "delivered", {}, false, false, true},
      {kBuyer, "customer", "refunded", {}, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role + " on " + c.status);
    OrderDetail d;
    d.open(c.viewer, c.role, order({{"status", c.status}}));
    EXPECT_EQ(d.app.tester.exists(byTooltip("Update status")), c.menu);
    EXPECT_EQ(d.app.tester.exists(byText("Participants")), c.participants);
    // The label names the other party, so either one counts as the message button being there.
    EXPECT_EQ(d.app.tester.exists(byText("Message Seller")) || d.app.tester.exists(byText("Message Buyer")), c.message);
    if (!c.menu) continue;
    d.app.tester.tap(byTooltip("Update status"));
    d.app.settle();
    for (const auto& e : c.entries) EXPECT_TRUE(d.app.tester.exists(byText(e))) << e;
    // Labels missing from the case's entries must be absent from the open menu. This catches a
    // step offered too early or again, such as "Mark Confirmed" on an order that is already
    // confirmed.
    for (const char* other : {"Mark Pending", "Mark Refunded", "Cancel Order", "Mark Confirmed", "Mark Delivered"})
      if (std::find(c.entries.begin(), c.entries.end(), other) == c.entries.end()) {
        EXPECT_FALSE(d.app.tester.exists(byText(other))) << other;
      }
  }
}

TEST(OrderDetailPage, AnAdministratorOverridesButCancelsThroughTheStatusRequest) {
  OrderDetail d;
  d.open(kStranger, "admin");
  // An administrator's ordinary step goes out as an override, with the new status in its JSON
  // body, and sends nothing to the status route.
  d.choose("Mark Shipped");
  d.app.waitFor("Status updated to SHIPPED");
  ASSERT_EQ(d.backend.overrides.size(), 1u);
  EXPECT_EQ(d.backend.overrides[0], json({{"new_status", "shipped"}}));
  EXPECT_TRUE(d.app.sent("PUT", "/orders/42/status").empty());
  // Waits for the page to show the new status before the menu is used a second time.
  d.app.waitForText("Shipped");

  d.choose("Cancel Order");
  d.app.waitFor("Status updated to CANCELLED");
  const auto puts = d.app.sent("PUT", "/orders/42/status");
  ASSERT_EQ(puts.size(), 1u);
  // Cancelling takes the other way: the status route, with the value in the query and no body. The
  // override count stays at one, so the change is not sent twice.
  EXPECT_EQ(puts[0].queryParam("new_status"), std::optional<std::string>("cancelled"));
  EXPECT_TRUE(puts[0].body.empty());
  EXPECT_EQ(d.backend.overrides.size(), 1u);
  EXPECT_EQ(d.backend.orders[0]["status"], "cancelled");
}

TEST(OrderDetailPage, TheSellerMovesTheOrderAndARefusalIsReported) {
  OrderDetail d;
  d.open(kSeller, "farmer", order({{"status", "confirmed"}, {"fulfillment_type", "delivery"}}));
  // Shown on a confirmed order whatever its fulfilment; it sets processing.
  d.app.tester.tap(byText("Mark ready for pickup"));
  d.app.waitFor("Status updated to PROCESSING");
  EXPECT_EQ(d.app.sent("PUT", "/orders/42/status").back().queryParam("new_status"),
            std::optional<std::string>("processing"));
  d.app.waitForText("Processing");
  // The button belongs to the confirmed status and goes away once the order is processing.
  EXPECT_FALSE(d.app.tester.exists(byText("Mark ready for pickup")));

  // The back end has moved on meanwhile: the seller's step is refused.
  d.backend.orders[0]["status"] = "delivered";
  // The page still shows the order as processing, so its menu offers this step although the stored
  // order is already delivered.
  d.choose("Mark Shipped");
  d.app.waitFor("Failed: You cannot set this status on this order");
  EXPECT_EQ(d.backend.orders[0]["status"], "delivered");
  EXPECT_TRUE(d.app.tester.exists(byTooltip("Update status")));  // no longer busy
}

// One status change of the order at a time: while the menu's runs, the
// seller's button waits under the same key and the menu shows a spinner.
TEST(OrderDetailPage, AStatusChangeRunsAloneUntilItsAnswer) {
  OrderDetail d;
  d.open(kSeller, "farmer", order({{"status", "confirmed"}}));
  // Holds back the server's reply until the test sets it. Being atomic, it may be polled from
  // another thread meanwhile.
  std::atomic<bool> answer{false};
  // Stores the new status at once but delays the answer, which keeps the page in its busy state
  // for as long as the test needs.
  d.app.server.on("PUT", "/api/v1/orders/:id/status", [&](const testsupport::RecordedRequest& r) {
    d.backend.orders[0]["status"] = r.queryParam("new_status").value_or("");
    return testsupport::Reply::json(d.backend.orders[0]).until([&] { return answer.load(); });
  });
  d.choose("Mark Shipped");
  // The first request must be under way before the second tap; otherwise the tap would not meet a
  // busy page.
  d.app.waitForRequests("PUT", "/orders/42/status");
  d.app.tester.tapWhileBusy(byText("Mark ready for pickup"));
  d.app.settle();
  EXPECT_FALSE(d.app.tester.exists(byTooltip("Update status")));  // the spinner in its place
  answer = true;
  d.app.waitFor("Status updated to SHIPPED");
  const auto puts = d.app.sent("PUT", "/orders/42/status");
  // One request in all, and it is the menu's: the seller's button sent nothing while the change
  // was running, neither then nor after the answer.
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].queryParam("new_status"), std::optional<std::string>("shipped"));
  d.app.waitUntil([&] { return d.app.tester.exists(byTooltip("Update status")); });
}

TEST(OrderDetailPage, TheFeeIsANumberOfZeroOrMore) {
  OrderDetail d;
  d.open(kSeller, "farmer", order({{"fulfillment_type", "delivery"}, {"delivery_fee_pending", true}}));
  d.app.waitFor("Set delivery fee");
  // A negative number, text that is no number and an empty field are stopped on the page, so no
  // request may have gone out after the loop.
  for (const char* fee : {"-5", "abc", ""}) {
    SCOPED_TRACE(fee);
    d.app.tester.enterText(byFieldLabel("Delivery fee (MWK)"), fee);
    d.app.tester.tap(byText("Send fee to buyer"));
    d.app.waitFor("Enter a valid delivery fee");
  }
  EXPECT_TRUE(d.app.sent("PUT", "/orders/42/delivery-fee").empty());
  // Zero is the lowest fee allowed, and the blanks around it are trimmed. The notes were left
  // empty, so the body carries the amount alone.
  d.app.tester.enterText(byFieldLabel("Delivery fee (MWK)"), " 0 ");
  d.app.tester.tap(byText("Send fee to buyer"));
  d.app.waitFor("Delivery fee sent to buyer");
  const auto sent = d.app.sent("PUT", "/orders/42/delivery-fee");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), json({{"delivery_fee_amount", 0.0}}));
  // The reloaded order shows the fee and asks for none.
  d.app.waitUntil([&] { return !d.app.tester.exists(byText("Set delivery fee")); });
  EXPECT_TRUE(d.app.tester.exists(byText("Delivery fee")));
}

TEST(OrderDetailPage, TheBuyerRatesADeliveredOrderAndBothSeeTheRating) {
  OrderDetail d;
  d.open(kBuyer, "customer", order({{"status", "delivered"}}));
  d.app.waitFor("Rate this order");
  // Only the quality score is touched. The other two keep their starting value of 5, as the
  // request body below shows.
  d.app.tester.tap(byTooltip("Quality 3"));
  d.app.tester.tap(byText("Submit rating"));
  d.app.waitFor("Thank you for your rating");
  ASSERT_EQ(d.app.sent("POST", "/engagement/orders/42/rate").size(), 1u);
  EXPECT_EQ(d.app.sent("POST", "/engagement/orders/42/rate")[0].json(),
            json({{"quality_score", 3}, {"delivery_score", 5}, {"communication_score", 5}}));
  d.app.waitForText("Your rating");
  EXPECT_TRUE(d.app.tester.exists(byText("Quality: 3/5")));
  EXPECT_FALSE(d.app.tester.exists(byText("Rate this order")));

  // The same app now signs in as the seller. Going through the order list leaves the detail, so
  // the second go() opens it anew for this viewer.
  d.backend.signInAs(kSeller, "farmer");
  d.app.go("/marketplace/orders");
  d.app.go("/marketplace/orders/42");
  d.app.waitForText("Your rating");
  EXPECT_TRUE(d.app.tester.exists(byText("Communication: 5/5")));
  EXPECT_FALSE(d.app.tester.exists(byText("Rate this order")));
}

TEST(OrderDetailPage, TheBuyerSeesWhatIsStillDueInLocalTimeAndReordersIntoTheCart) {
  OrderDetail d;
  d.backend.paymentMethods[kSeller] = "Airtel Money 0999";
  // The context is set before the page opens: its non-empty items list enables the reorder button,
  // and the room id enables the chat thread link.
  d.backend.contexts[42] = {{"reorder", {{"items", {1}}}}, {"chat_room_id", 77}};
  d.open(kBuyer, "customer",
         order({{"payment_status", "partial"},
                {"amount_paid", 600},
                {"status", "delivered"},
                {"created_at", "2026-12-14T23:30:00Z"},
                {"delivered_at", "2026-12-15T23:30:00Z"},
                {"seller_name", "Green Valley"}}));
  d.app.waitFor("Amount due to farmer");
  // 1000 less the 600 already paid leaves 400, shown here without decimals.
  EXPECT_TRUE(d.app.tester.exists(byText("400 MWK")));
  EXPECT_TRUE(d.app.tester.exists(byText("Accepted methods: Airtel Money 0999")));
  // Builds the expected text in the time zone of the machine running the test. 23:30 UTC is
  // already the next day in zones further east, for example 1:30 AM on December 15 at UTC+2, so a
  // fixed text would hold in some zones and fail in others.
  const auto local = [](const char* iso, const char* pattern) {
    return platform::formatDate(platform::DateTime::parseIso(iso)->toLocal(), pattern);
  };
  EXPECT_TRUE(d.app.tester.exists(byText(local("2026-12-14T23:30:00Z", "MMM d, yyyy • h:mm a"))));
  EXPECT_TRUE(d.app.tester.exists(byText(local("2026-12-15T23:30:00Z", "MMM d, yyyy"))));
  EXPECT_TRUE(d.app.tester.exists(byText("Order chat thread")));

  d.app.tester.tap(byText("Reorder (one tap)"));
  // The tap leads to the cart by itself, and the cart is read after that. Its line has the order's
  // product 3 and quantity 2, not the 1 from the context's items, along with the seller's id and
  // name.
  d.app.waitUntil([&] { return d.app.router().location() == "/marketplace/cart"; });
  const auto& cart = d.app.container().read(cartProvider);
  ASSERT_EQ(cart.size(), 1u);
  EXPECT_EQ(cart[0].productId, 3);
  EXPECT_EQ(cart[0].quantity, 2);
  EXPECT_EQ(cart[0].sellerId, kSeller);
  EXPECT_EQ(cart[0].sellerName, "Green Valley");
}

TEST(OrderDetailPage, IdsFromTheAnswerEnterRoutesOnlyAsWholeNumbers) {
  OrderDetail d;
  // The room id is no integer, so the link is left out instead of leading to a route built from
  // that text.
  d.backend.contexts[42] = {{"chat_room_id", "../admin"}};
  d.backend.chatRoomAnswer = json{{"id", 31}};
  d.open(kBuyer, "customer");
  EXPECT_FALSE(d.app.tester.exists(byText("Order chat thread")));
  d.app.tester.tap(byText("Message Seller"));
  d.app.waitUntil([&] { return d.app.router().location() == "/chat/31"; });
  // The request addresses the seller by user id 7, and the room to open comes from the answer.
  EXPECT_EQ(d.app.sent("POST", "/chat/rooms/7").size(), 1u);

  d.backend.chatRoomAnswer = json{{"id", "31/../../x"}};
  d.app.go("/marketplace/orders/42");
  d.app.waitForText("Message Seller");
  d.app.tester.tap(byText("Message Seller"));
  // The earlier request counts as well, so this waits for two in total. Settling afterwards gives
  // a wrong navigation time to happen before the location is checked.
  d.app.waitForRequests("POST", "/chat/rooms/7", 2);
  d.app.settle();
  EXPECT_EQ(d.app.router().location(), "/marketplace/orders/42");
}

TEST(OrderDetailPage, TheSellerFilesTheBuyerAsInvoiceProspectOrClient) {
  OrderDetail d;
  // An object with a null name is still a prompt; the page then speaks of "buyer" in place of a
  // name.
  d.backend.contexts[42] = {{"crm_prompt", {{"buyer_name", nullptr}}}};
  d.open(kSeller, "farmer");
  EXPECT_TRUE(d.app.tester.exists(byText("Save buyer as client")));
  d.app.tester.tap(byText("Track buyer as prospect"));
  d.app.waitFor("Added as sales prospect");
  // The lead's id is assigned by the back end, so the check stops at the route's prefix.
  d.app.waitUntil([&] { return d.app.router().location().starts_with("/crm/leads/"); });
  EXPECT_EQ(d.backend.leadOrders, std::vector<std::int64_t>{42});

  d.app.go("/marketplace/orders/42");
  d.app.waitForText("Create AR invoice");
  d.app.tester.tap(byText("Create AR invoice"));
  d.app.waitFor("Invoice INV-1 created");
  d.app.waitUntil([&] { return d.app.router().location() == "/accounting/invoices"; });

  // The invoice action left the order page, so the test has to come back. Saving a client, by
  // contrast, stays on the order, as the location check shows.
  d.app.go("/marketplace/orders/42");
  d.app.waitForText("Save buyer to clients");
  d.app.tester.tap(byText("Save buyer to clients"));
  d.app.waitFor("Buyer saved to clients");
  EXPECT_EQ(d.backend.clientOrders, std::vector<std::int64_t>{42});
  EXPECT_EQ(d.app.router().location(), "/marketplace/orders/42");

  // Someone else's order: the back end refuses and the page says why.
  d.backend.orders[0]["seller_id"] = kStranger;
  // The page loaded before the seller changed, so it still offers the button and the back end is
  // the one to refuse.
  d.app.tester.tap(byText("Save buyer to clients"));
  d.app.waitFor("Not your order");
}

TEST(OrderDetailPage, FailedLoadsAndTheTitleWithoutANumber) {
  {
    OrderDetail d;
    // These steps are written out because open() waits for "Order Status", which does not appear
    // when loading fails.
    d.backend.signInAs(kBuyer, "customer");
    d.app.go("/marketplace/orders/42");  // no such order
    d.app.waitFor("Failed to load order");
    EXPECT_TRUE(d.app.tester.exists(byText("Order Details")));
    // The order turns up after the failure, so "Try Again" must send a new request and replace the
    // error with the page.
    d.backend.orders = {order()};
    d.app.tester.tap(byText("Try Again"));
    d.app.waitFor("ORD-42");
  }
  {
    OrderDetail d;
    d.backend.contextStatus = 500;  // silent: the page loads without it
    d.open(kBuyer, "customer", order({{"order_number", nullptr}}));
    // With a null order number the title is built from the id, and "N/A" appears where the number
    // would be. The failed context also costs the reorder button, but not the page.
    EXPECT_TRUE(d.app.tester.exists(byText("Order #42")));
    EXPECT_TRUE(d.app.tester.exists(byText("N/A")));
    EXPECT_FALSE(d.app.tester.exists(byText("Reorder (one tap)")));
  }
  {
    OrderDetail d;
    // Unlike the context, the rating is needed for the page: its failure makes the whole load fail
    // although the order itself is there.
    d.app.server.onJson("GET", "/api/v1/engagement/orders/42/rating", {{"detail", "Rating service down"}}, 500);
    d.backend.orders = {order()};
    d.backend.signInAs(kBuyer, "customer");
    d.app.go("/marketplace/orders/42");
    d.app.waitFor("Failed to load order");
  }
}

}  // namespace
}  // namespace hub::marketplace
