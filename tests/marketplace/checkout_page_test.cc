// The checkout against the fake back end: one order per seller in cart order,
// a failure part-way that leaves only the unplaced seller in the cart, an
// order whose answer was lost found rather than placed again (also by the
// next run of the app), a placement that outlives the page, the
// own-products refusal, the pickup options' first choice and the step-2
// refusals, a cart that answers after the page opened, and blank phone and
// notes sent as null.

#include <gtest/gtest.h>

#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/presentation/pages/checkout_page.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using marketplace_orders::kNoSharedPickupPoint;
using namespace std::chrono_literals;
using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using nlohmann::json;
using testing::MarketplaceBackend;

json savedLine(std::int64_t product, std::int64_t seller, std::string name) {
  CartItem item{.productId = product,
                .productName = std::move(name),
                .pricePerUnit = DecimalAmount::fromInteger(100),
                .unit = "tray",
                .quantity = 2,
                .sellerId = seller,
                .sellerName = seller == 21 ? "Farm A" : "Farm B",
                .minOrderQuantity = 1};
  return json::parse(item.toJson().dump());
}

json point(std::int64_t id, std::string label) {
  return {{"id", id}, {"label", std::move(label)}, {"address", "Market road " + std::to_string(id)}};
}

struct CheckoutApp {
  explicit CheckoutApp(std::string role = "customer", testsupport::AppHarnessOptions options = {})
      : app(std::move(role), std::move(options)), backend(app) {}
  testsupport::AppHarness app;
  MarketplaceBackend backend;
  CartLines lines() { return app.container().read(cartProvider); }
  void open(json saved) {
    backend.cart(backend.user) = std::move(saved);
    app.go("/marketplace/checkout");
    app.tester.pumpUntil([&] { return app.container().notifier(cartProvider).loaded(); }, 10s);
    app.waitFor("Checkout · Cart");
  }
  void toSettlement() {
    app.tester.tap(byText("Continue"));
    app.waitFor("Checkout · Fulfillment");
    app.tester.tap(byText("Continue"));
    app.waitFor("Checkout · Settlement");
  }
  std::vector<std::int64_t> postedSellers() {
    std::vector<std::int64_t> out;
    for (const auto& r : app.sent("POST", "/orders/")) out.push_back(r.json()["seller_id"].get<std::int64_t>());
    return out;
  }
  ~CheckoutApp() {
    app.tester.pumpUntil([&] { return !app.container().notifier(cartProvider).saving(); }, 10s);
    app.settle();
  }
};

// Two clicks in one frame: "Continue" moves one step (the settlement step
// is not skipped) and "Place order" places each seller's order once, also
// with a third press while the orders go.
TEST(Checkout, ADoubleClickMovesOneStepAndPlacesEachOrderOnce) {
  CheckoutApp c;
  c.backend.pickupOptions[21] = {{"locations", json::array({point(1, "Gate")})}};
  c.backend.pickupOptions[22] = {{"locations", json::array({point(3, "Depot")})}};
  c.open(json::array({savedLine(1, 21, "Eggs"), savedLine(2, 22, "Feed")}));
  c.app.tester.tapTwice(byText("Continue"));
  c.app.waitFor("Checkout · Fulfillment");
  c.app.tester.tapTwice(byText("Continue"));
  c.app.waitFor("Checkout · Settlement");
  c.app.tester.tapTwice(byText("Place order"));
  if (c.app.tester.exists(byText("Place order"))) c.app.tester.tapWhileBusy(byText("Place order"));
  c.app.waitUntil([&] { return c.app.router().location() == "/marketplace/orders"; });
  EXPECT_EQ(c.postedSellers(), (std::vector<std::int64_t>{21, 22}));
}

TEST(Checkout, OrdersGoSellerBySellerAndAFailedOneAloneIsPostedAgain) {
  CheckoutApp c;
  c.backend.pickupOptions[21] = {{"locations", json::array({point(1, "Gate"), point(2, "Shop")})}};
  c.backend.pickupOptions[22] = {{"locations", json::array({point(3, "Depot")})}};
  c.backend.failOrdersFor = {22};
  c.open(json::array({savedLine(1, 21, "Eggs"), savedLine(2, 22, "Feed"), savedLine(3, 21, "Trays")}));
  c.toSettlement();
  EXPECT_TRUE(c.app.tester.exists(byText("Farm A")));
  c.app.tester.tap(byText("Place order"));
  c.app.waitForContaining("Already placed:");
  EXPECT_EQ(c.postedSellers(), (std::vector<std::int64_t>{21, 22}));
  ASSERT_EQ(c.lines().size(), 1u);  // A's lines left with its order
  EXPECT_EQ(c.lines()[0].sellerId, 22);
  const json first = c.app.sent("POST", "/orders/")[0].json();
  EXPECT_EQ(first["shipping_address"], "Gate: Market road 1");
  EXPECT_EQ(first["pickup_location_id"], 1);
  EXPECT_EQ(first["items"].size(), 2u);
  EXPECT_TRUE(first["shipping_phone"].is_null());
  EXPECT_TRUE(first["notes"].is_null());

  c.backend.failOrdersFor.clear();
  c.app.tester.tap(byText("Place order"));
  c.app.waitFor("Order(s) placed successfully!");
  EXPECT_EQ(c.postedSellers(), (std::vector<std::int64_t>{21, 22, 22}));
  EXPECT_TRUE(c.lines().empty());
  EXPECT_EQ(c.app.router().location(), "/marketplace/orders");
}

constexpr const char* kOrders = "/api/v1/orders/";

std::vector<std::int64_t> sellersOf(const std::vector<json>& orders) {
  std::vector<std::int64_t> out;
  for (const auto& o : orders) out.push_back(o["seller_id"].get<std::int64_t>());
  return out;
}

void offerPoints(CheckoutApp& c) {
  c.backend.pickupOptions[21] = {{"locations", json::array({point(1, "Gate")})}};
  c.backend.pickupOptions[22] = {{"locations", json::array({point(3, "Depot")})}};
}

const json kTwoSellers = json::array({savedLine(1, 21, "Eggs"), savedLine(2, 22, "Feed"), savedLine(3, 21, "Trays")});

// The server stores A's order and the connection closes before its answer:
// the placement finds A's order among the buyer's, takes A's lines out of
// the cart and goes on with B, each order posted with a key of its own.
TEST(Checkout, AnOrderWhoseAnswerWasLostIsFoundNotPlacedAgain) {
  CheckoutApp c("customer", {.localDatabase = true});
  offerPoints(c);
  c.app.server.loseAnswers("POST", kOrders, 1);
  c.open(kTwoSellers);
  c.toSettlement();
  c.app.tester.tap(byText("Place order"));
  c.app.waitFor("Order(s) placed successfully!");
  EXPECT_EQ(c.postedSellers(), (std::vector<std::int64_t>{21, 22}));
  EXPECT_EQ(sellersOf(c.backend.orders), (std::vector<std::int64_t>{21, 22}));
  EXPECT_TRUE(c.lines().empty());
  const auto posts = c.app.sent("POST", "/orders/");
  ASSERT_EQ(posts.size(), 2u);
  const auto keyA = posts[0].headers.get("Idempotency-Key"), keyB = posts[1].headers.get("Idempotency-Key");
  ASSERT_TRUE(keyA && keyB);
  EXPECT_NE(*keyA, *keyB);
  EXPECT_TRUE(c.app.sql("SELECT * FROM online_create_attempts").empty());
}

// A's answer is lost and the buyer's orders cannot be read: nothing is
// known, so nothing is posted again and the page says the order may be
// saved. The next run of the app over the same database finds A's order
// and places only B's.
TEST(Checkout, AnUncheckedLostOrderWaitsAndTheNextRunFindsIt) {
  std::vector<json> orders;
  json cart;
  {
    CheckoutApp c("customer", {.localDatabase = true});
    offerPoints(c);
    c.app.server.loseAnswers("POST", kOrders, 1);
    c.backend.ordersAnswer = json{{"items", nullptr}};
    c.open(kTwoSellers);
    c.toSettlement();
    c.app.tester.tap(byText("Place order"));
    c.app.waitForContaining("This may already have been saved");
    c.app.tester.tap(byText("Place order"));
    c.app.waitForRequests("GET", "/orders/", 2);
    c.app.waitUntil([&] { return c.app.tester.exists(byText("Place order")); });
    EXPECT_EQ(c.postedSellers(), (std::vector<std::int64_t>{21}));
    EXPECT_EQ(c.lines().size(), 3u);
    EXPECT_TRUE(c.app.tester.exists(byText("Place order")));
    orders = c.backend.orders;
    cart = c.backend.cart(c.backend.user);
  }
  CheckoutApp c("customer", {.localDatabase = true, .reopenLocalDatabase = true});
  offerPoints(c);
  c.backend.orders = orders;
  c.open(cart);
  c.toSettlement();
  c.app.tester.tap(byText("Place order"));
  c.app.waitFor("Order(s) placed successfully!");
  EXPECT_EQ(c.postedSellers(), (std::vector<std::int64_t>{22}));
  EXPECT_EQ(sellersOf(c.backend.orders), (std::vector<std::int64_t>{21, 22}));
  EXPECT_TRUE(c.lines().empty());
}

// The buyer leaves "Placing order..." while A's answer is on its way: the
// placement goes on without the page, both orders are placed once and the
// cart, here and on the server, holds no placed line.
TEST(Checkout, LeavingThePageDuringPlacementChangesNothing) {
  CheckoutApp c;
  offerPoints(c);
  c.backend.orderPostDelay = 300ms;
  c.open(kTwoSellers);
  c.toSettlement();
  c.app.tester.tap(byText("Place order"));
  c.app.waitForText("Placing order...");
  c.app.router().go("/marketplace/cart");
  c.app.waitUntil([&] { return c.backend.orders.size() == 2 && c.lines().empty(); });
  c.app.tester.pumpUntil([&] { return !c.app.container().notifier(cartProvider).saving(); }, 10s);
  EXPECT_EQ(sellersOf(c.backend.orders), (std::vector<std::int64_t>{21, 22}));
  EXPECT_TRUE(c.lines().empty());
  EXPECT_TRUE(c.backend.cart(c.backend.user).empty());
}

TEST(Checkout, AFarmersOwnProductIsRefusedBeforeAnythingIsPosted) {
  CheckoutApp c("farmer");
  c.backend.signInAs(22, "farmer");
  c.backend.pickupOptions[21] = {{"locations", json::array({point(1, "Gate")})}};
  c.backend.pickupOptions[22] = {{"locations", json::array({point(3, "Depot")})}};
  c.open(json::array({savedLine(1, 21, "Eggs"), savedLine(2, 22, "Feed")}));
  c.toSettlement();
  c.app.tester.tap(byText("Place order"));
  c.app.waitFor("Exception: You cannot order your own products.");
  EXPECT_EQ(c.app.requestsTo("POST", "/orders/"), 0u);
  EXPECT_EQ(c.lines().size(), 2u);
}

TEST(Checkout, TheFulfillmentStepRefusesWhatCouldNotBeDelivered) {
  struct Case {
    std::string name;
    std::optional<json> options;  // none: the options request fails
    std::function<void(CheckoutApp&)> act;
    std::string refusal;
  };
  const Case cases[] = {
      {"no shared point", json{{"locations", json::array()}},
       [](CheckoutApp& c) { c.app.tester.tap(byText("Pickup")); }, kNoSharedPickupPoint},
      {"options failed", std::nullopt, [](CheckoutApp&) {}, kNoSharedPickupPoint},
      {"blank address", json{{"locations", json::array()}},
       [](CheckoutApp& c) { c.app.tester.enterText(byFieldLabel("Your delivery address *"), "   "); },
       "Enter delivery address for Farm A"},
      {"back end's note", json{{"locations", json::array()}, {"message", "Eggs ship from another farm"}},
       [](CheckoutApp& c) { c.app.tester.tap(byText("Pickup")); }, "Eggs ship from another farm"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CheckoutApp c;
    if (k.options)
      c.backend.pickupOptions[21] = *k.options;
    else
      c.backend.pickupOptionsStatus = 503;
    c.open(json::array({savedLine(1, 21, "Eggs")}));
    c.app.tester.tap(byText("Continue"));
    c.app.waitFor("Checkout · Fulfillment");
    k.act(c);
    c.app.settle();
    c.app.tester.tap(byText("Continue"));
    c.app.waitFor(k.refusal);
    EXPECT_TRUE(c.app.tester.exists(byText("Checkout · Fulfillment")));
    EXPECT_EQ(c.app.tester.exists(byText("Retry")), !k.options.has_value());
  }
}

TEST(Checkout, AFailedOptionsRequestCanBeAskedAgain) {
  CheckoutApp c;
  c.backend.pickupOptionsStatus = 503;
  c.open(json::array({savedLine(1, 21, "Eggs")}));
  c.app.tester.tap(byText("Continue"));
  c.app.waitFor("Retry");
  c.backend.pickupOptionsStatus = 200;
  c.backend.pickupOptions[21] = {{"locations", json::array({point(5, "Barn")})}};
  c.app.tester.tap(byText("Retry"));
  c.app.waitFor("Barn");
  EXPECT_FALSE(c.app.tester.exists(byText(kNoSharedPickupPoint)));
  c.app.tester.tap(byText("Continue"));
  c.app.waitFor("Checkout · Settlement");
}

// The saved cart answers after the page opened, and the line added before
// that answer leaves the cart as it was: the load alone is the news the
// page waits on before it asks for the seller's options and methods.
TEST(Checkout, ACartThatAnswersLateStillLoadsTheSellersOptions) {
  CheckoutApp c;
  c.backend.cartGetDelay = 500ms;
  c.backend.pickupOptions[21] = {{"locations", json::array({point(4, "Gate")})}};
  c.backend.paymentMethods = {{21, "Airtel money 0999"}};
  c.app.container().notifier(cartProvider).addItem(CartItem::fromJson(savedLine(1, 21, "Eggs")));
  c.app.go("/marketplace/checkout");
  c.app.waitFor("Checkout · Cart");
  c.app.tester.pumpUntil([&] { return c.app.container().notifier(cartProvider).loaded(); }, 10s);
  c.app.tester.tap(byText("Continue"));
  c.app.waitFor("Gate");
  c.app.tester.tap(byText("Continue"));
  c.app.waitFor("Airtel money 0999");
  EXPECT_EQ(c.app.requestsTo("GET", "/marketplace/checkout/pickup-options"), 1u);
}

// The review writes a quantity in its plain form with at least one decimal.
TEST(Checkout, TheReviewShowsQuantitiesWithAtLeastOneDecimalAsTheyAre) {
  CheckoutApp c;
  json feed = savedLine(2, 21, "Feed");
  feed["quantity"] = 2.25;
  feed["unit"] = "kg";
  c.open(json::array({savedLine(1, 21, "Eggs"), feed}));
  EXPECT_TRUE(c.app.tester.exists(byText("Eggs × 2.0 tray")));
  EXPECT_TRUE(c.app.tester.exists(byText("Feed × 2.25 kg")));
  EXPECT_EQ(marketplace_orders::reviewQuantityText(0.5), "0.5");
}

TEST(Checkout, EachSellersPaymentMethodsShowUnderThatSeller) {
  CheckoutApp c;
  c.backend.pickupOptions[21] = {{"locations", json::array({point(1, "Gate")})}};
  c.backend.pickupOptions[22] = {{"locations", json::array({point(3, "Depot")})}};
  c.backend.paymentMethods = {{21, "Airtel money 0999"}, {22, "Bank transfer only"}};
  c.open(json::array({savedLine(1, 21, "Eggs"), savedLine(2, 22, "Feed")}));
  c.toSettlement();
  EXPECT_TRUE(c.app.tester.exists(byText("Airtel money 0999")));
  EXPECT_TRUE(c.app.tester.exists(byText("Bank transfer only")));
  EXPECT_LT(c.app.tester.rectOf(byText("Airtel money 0999")).y, c.app.tester.rectOf(byText("Farm B")).y);
}

TEST(Checkout, DeliveryTrimsPhoneAndSendsTheTypedAddress) {
  CheckoutApp c;
  c.backend.pickupOptions[21] = {{"locations", json::array()}};
  c.open(json::array({savedLine(1, 21, "Eggs")}));
  c.app.tester.tap(byText("Continue"));
  c.app.waitFor("Your delivery address *");
  c.app.tester.enterText(byFieldLabel("Your delivery address *"), " Plot 9, Area 47 ");
  c.app.tester.enterText(byFieldLabel("Phone"), "  0888 123 ");
  c.app.tester.tap(byText("Continue"));
  c.app.waitFor("Checkout · Settlement");
  c.app.tester.tap(byText("Place order"));
  c.app.waitFor("Order(s) placed successfully!");
  const json body = c.app.sent("POST", "/orders/").at(0).json();
  EXPECT_EQ(body["fulfillment_type"], "delivery");
  EXPECT_EQ(body["shipping_address"], "Plot 9, Area 47");
  EXPECT_EQ(body["shipping_phone"], "0888 123");
  EXPECT_TRUE(body["notes"].is_null());
  EXPECT_FALSE(body.contains("pickup_location_id"));
}

}  // namespace
}  // namespace hub::marketplace
