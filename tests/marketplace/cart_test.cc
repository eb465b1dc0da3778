/*
 * Drives the cart notifier of a signed-in customer against a fake back end and compares the lines
 * held in the app with the cart stored per user on the server side. Reading cartProvider builds
 * the cart and starts its load; changes go through the notifier and reach the server as PUTs of
 * the whole cart. Loads and saves run asynchronously, so a test pumps the app until loaded() or
 * saving() changes before it looks at the result. Delays and failures are set on the back end or
 * server before the request they are meant for.
 */
#include <gtest/gtest.h>

#include "core/session/auth_provider.h"
#include "engine/async/main_loop.h"
#include "features/engagement/data/engagement_service.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::MarketplaceBackend;

// Builds a line from defaults, so a test names just the values it cares about and can compare
// whole lines with ==. The price must convert to a DecimalAmount, because the result is
// dereferenced unchecked.
CartItem line(std::int64_t product, double quantity, std::int64_t seller = 8, std::string name = "Eggs",
              double price = 1500, double minimum = 1) {
  return CartItem{.productId = product,
                  .productName = std::move(name),
                  .pricePerUnit = *DecimalAmount::fromDouble(price),
                  .unit = "kg",
                  .quantity = quantity,
                  .sellerId = seller,
                  .sellerName = "Seller " + std::to_string(seller),
                  .minOrderQuantity = minimum};
}

json saved(std::int64_t product, double quantity, std::int64_t seller = 8) {
  // Going through text gives a plain json value that tests can edit key by key. The name "Saved 1"
  // differs from the default "Eggs", which tells a server line from one added in the test.
  return json::parse(line(product, quantity, seller, "Saved " + std::to_string(product)).toJson().dump());
}

class CartTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"customer"};
  // Built from app and so declared after it; members are destroyed in reverse order, which takes
  // the back end away first.
  MarketplaceBackend backend{app};

  // The back end's handlers go before the harness: nothing may still be on
  // its way to them.
  void TearDown() override {
    // A test that talks to the service alone has no cart, and asking for its notifier here would
    // bring one into being during teardown.
    if (app.container().exists(cartProvider)) waitForSaves();
  }

  CartNotifier& cart() { return app.container().notifier(cartProvider); }
  CartLines lines() { return app.container().read(cartProvider); }
  void until(const std::function<bool()>& done) { app.tester.pumpUntil(done, 10s); }
  // Builds the cart and waits for its first load.
  void open() {
    (void)lines();
    until([&] { return cart().loaded(); });
  }
  void waitForSaves() {
    until([&] { return !cart().saving(); });
    app.settle();
  }
  // Keeps the array's order, so comparisons check the order of lines as well as their presence.
  std::vector<std::int64_t> ids(const json& array) {
    std::vector<std::int64_t> out;
    for (const auto& l : array) out.push_back(l["product_id"].get<std::int64_t>());
    return out;
  }
  std::vector<std::int64_t> ids() {
    std::vector<std::int64_t> out;
    for (const auto& l : lines()) out.push_back(l.productId);
    return out;
  }
};

TEST_F(CartTest, AddingAProductAgainAddsToItsLineInPlace) {
  open();
  cart().addItem(line(4, 3));
  cart().addItem(line(6, 1));
  // Merges by product id alone: 3 + 2 = 5, while the new seller, name and price of 99 are ignored.
  cart().addItem(line(4, 2, 9, "Other name", 99));
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0], line(4, 5));  // the first line's name, price and seller
  EXPECT_EQ(lines()[1].productId, 6);
  EXPECT_EQ(cart().totalAmount(), DecimalAmount::fromInteger(5 * 1500 + 1500));
  waitForSaves();
  EXPECT_EQ(ids(backend.cart(1)), (std::vector<std::int64_t>{4, 6}));
  EXPECT_EQ(backend.cart(1)[0]["quantity"], 5.0);
}

TEST_F(CartTest, QuantityChanges) {
  struct Case {
    double quantity;
    std::optional<double> result;  // none: the line is gone
  };
  // The line starts at 3 with a minimum of 2: 0 and -1 remove it, 0.5 is raised to 2, and 2.5 is
  // kept as it is.
  const Case cases[] = {{0, std::nullopt}, {-1, std::nullopt}, {0.5, 2}, {2.5, 2.5}};
  open();
  for (const auto& c : cases) {
    // Without this, the line left by the 0.5 case would merge with the next add and start above 3.
    cart().clear();
    cart().addItem(line(4, 3, 8, "Eggs", 1500, 2));
    cart().updateQuantity(4, c.quantity);
    if (c.result) {
      ASSERT_EQ(lines().size(), 1u) << c.quantity;
      EXPECT_EQ(lines()[0].quantity, *c.result) << c.quantity;
    } else {
      EXPECT_TRUE(lines().empty()) << c.quantity;
    }
  }
  waitForSaves();
  // Counted once earlier saves are done, so a higher count later can come just from the two calls
  // on the absent product. Those may share one PUT, hence the check for more rather than for two.
  const auto puts = app.requestsTo("PUT", "/engagement/cart");
  cart().updateQuantity(77, 3);  // not in the cart: unchanged, saved again
  cart().removeItem(77);
  EXPECT_EQ(lines().size(), 1u);
  waitForSaves();
  EXPECT_GT(app.requestsTo("PUT", "/engagement/cart"), puts);
  cart().clear();
  EXPECT_TRUE(cart().totalAmount().isZero());
}

TEST_F(CartTest, LinesGroupBySellerInTheOrderOfTheirFirstLine) {
  open();
  cart().addItem(line(1, 1, 20));
  cart().addItem(line(2, 1, 30));
  // Joins seller 20's existing group although seller 30 was added in between.
  cart().addItem(line(3, 1, 20));
  const auto groups = cart().itemsBySeller();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].first, 20);
  EXPECT_EQ(groups[0].second, (CartLines{line(1, 1, 20), line(3, 1, 20)}));
  EXPECT_EQ(groups[1].first, 30);
  EXPECT_EQ(groups[1].second, (CartLines{line(2, 1, 30)}));
}

TEST_F(CartTest, TheSaveIsABareArrayOfNineKeysInOrder) {
  open();
  CartItem withImage = line(4, 2.5);
  withImage.imageUrl = "/uploads/eggs.jpg";
  cart().addItem(line(3, 1));
  cart().addItem(withImage);
  waitForSaves();
  const auto puts = app.sent("PUT", "/engagement/cart");
  ASSERT_FALSE(puts.empty());
  EXPECT_EQ(puts.back().headers.get("Content-Type"), "application/json");
  // Compared as text because parsing into nlohmann::json would sort the keys and hide their order.
  // A missing image is written as null, and whole numbers keep their ".0". The last PUT is the one
  // that holds both lines.
  EXPECT_EQ(puts.back().body,
            R"([{"product_id":3,"product_name":"Eggs","image_url":null,"price_per_unit":1500.0,"unit":"kg",)"
            R"("quantity":1.0,"seller_id":8,"seller_name":"Seller 8","min_order_quantity":1.0},)"
            R"({"product_id":4,"product_name":"Eggs","image_url":"/uploads/eggs.jpg","price_per_unit":1500.0,)"
            R"("unit":"kg","quantity":2.5,"seller_id":8,"seller_name":"Seller 8","min_order_quantity":1.0}])");
}

TEST_F(CartTest, ASavedLineThatCannotBeReadIsSkippedAndTheOthersLoad) {
  json noName = saved(2, 1);
  noName.erase("product_name");
  json noMinimum = saved(3, 4);
  noMinimum.erase("min_order_quantity");
  json nullMinimum = saved(5, 1);
  nullMinimum["min_order_quantity"] = nullptr;
  json textId = saved(6, 1);
  textId["product_id"] = "6";
  backend.cart(1) = json::array({saved(1, 2), noName, noMinimum, nullMinimum, textId});
  open();
  // A missing name or a text id drops the line; a missing or null minimum does not, and becomes 1.
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 3, 5}));
  EXPECT_EQ(lines()[1].minOrderQuantity, 1);
  EXPECT_EQ(lines()[2].minOrderQuantity, 1);
  EXPECT_EQ(app.requestsTo("PUT", "/engagement/cart"), 0u);  // loading saves nothing
}

TEST_F(CartTest, TheSavedCartIsTheAnswersItems) {
  auto service = app.container().read(engagement::engagementServiceProvider);
  // A missing or null "items" means an empty cart. A bare array, or "items" that is not an array,
  // throws instead of passing for an empty cart.
  const std::pair<json, std::optional<std::size_t>> answers[] = {
      {json::object(), 0},           {{{"items", nullptr}}, 0},           {{{"items", {saved(1, 1)}}}, 1},
      {json::array(), std::nullopt}, {{{"items", "none"}}, std::nullopt},
  };
  for (const auto& [answer, count] : answers) {
    app.server.onJson("GET", "/api/v1/engagement/cart", answer);
    if (count) {
      EXPECT_EQ(engine::runUntilComplete(service->getSavedCartItems()).size(), *count) << answer;
    } else {
      EXPECT_THROW(engine::runUntilComplete(service->getSavedCartItems()), std::runtime_error) << answer;
    }
  }
}

TEST_F(CartTest, ALineAddedWhileTheFirstLoadIsSlowJoinsTheServersLines) {
  backend.cart(1) = json::array({saved(1, 2), saved(2, 1)});
  backend.cartGetDelay = 300ms;
  (void)lines();
  cart().addItem(line(9, 1));
  cart().addItem(line(1, 3));  // merges into the saved line once it is known
  // Confirms both adds came before the server's answer, which the 300 ms delay holds back.
  EXPECT_FALSE(cart().loaded());
  until([&] { return cart().loaded(); });
  waitForSaves();
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2, 9}));
  // 2 saved + 3 added while loading. Server lines keep their places and the new product 9 follows
  // them.
  EXPECT_EQ(lines()[0].quantity, 5);
  EXPECT_EQ(ids(backend.cart(1)), (std::vector<std::int64_t>{1, 2, 9}));
  EXPECT_EQ(backend.cart(1)[0]["quantity"], 5.0);
}

TEST_F(CartTest, AnEmptySavedCartKeepsLinesAddedBeforeItsAnswer) {
  backend.cartGetDelay = 200ms;
  (void)lines();
  // Added before the empty answer arrives; a load that simply replaced the lines would lose it.
  cart().addItem(line(9, 1));
  until([&] { return cart().loaded(); });
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{9}));
}

TEST_F(CartTest, QuickChangesAreSavedOneAtATimeAndTheLastOneWins) {
  open();
  backend.cartPutDelay = 150ms;
  for (int i = 1; i <= 10; ++i) cart().addItem(line(i, i));
  waitForSaves();
  EXPECT_EQ(backend.overlappingPuts, 0);
  // Changes made while a PUT is running are gathered into a later one, so ten adds need fewer than
  // ten PUTs and the final one carries all ten lines.
  EXPECT_LT(backend.cartPuts, 10);
  EXPECT_EQ(backend.cart(1).size(), 10u);
  EXPECT_EQ(ids(backend.cart(1)), ids());
}

TEST_F(CartTest, AFailedSaveIsRetriedWithBackoff) {
  open();
  // The load is already over, so the failure falls on the PUT that follows.
  app.server.failNext(1);
  cart().addItem(line(4, 1));
  app.waitForRequests("PUT", "/engagement/cart", 1);
  EXPECT_TRUE(backend.cart(1).empty());
  EXPECT_TRUE(cart().saving());
  // Moves the test clock past the first retry delay instead of really waiting for it.
  app.tester.clock().advance(engine::Millis(1'100));
  app.waitForRequests("PUT", "/engagement/cart", 2);
  waitForSaves();
  EXPECT_EQ(ids(backend.cart(1)), (std::vector<std::int64_t>{4}));
}

TEST_F(CartTest, AFailedLoadIsRetriedBeforeTheFirstSave) {
  backend.cart(1) = json::array({saved(1, 2)});
  // Set before the cart is first read, so the failure hits the GET.
  app.server.failNext(1);
  (void)lines();
  app.waitForRequests("GET", "/engagement/cart", 1);
  EXPECT_FALSE(cart().loaded());
  cart().addItem(line(9, 1));
  until([&] { return cart().loaded(); });
  waitForSaves();
  EXPECT_EQ(ids(backend.cart(1)), (std::vector<std::int64_t>{1, 9}));
}

TEST_F(CartTest, AnotherUserNeverGetsTheFirstUsersLines) {
  backend.cart(2) = json::array({saved(50, 1)});
  open();
  cart().addItem(line(4, 1));
  waitForSaves();
  // A save of user 1 that fails and waits for its retry …
  app.server.failNext(1);
  cart().addItem(line(5, 1));
  app.waitForRequests("PUT", "/engagement/cart", 2);
  // … is dropped when user 1 signs out.
  engine::detach(app.container().notifier(authProvider).logout());
  app.settle();
  EXPECT_TRUE(lines().empty());
  backend.signInAs(2);
  until([&] { return cart().loaded(); });
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{50}));
  // Gives a leftover retry from user 1 a full minute to fire; neither user's cart may change.
  app.tester.clock().advance(engine::Millis(60'000));
  app.settle();
  EXPECT_EQ(ids(backend.cart(2)), (std::vector<std::int64_t>{50}));
  EXPECT_EQ(ids(backend.cart(1)), (std::vector<std::int64_t>{4}));
  // Signing in as another user straight away does the same.
  cart().addItem(line(51, 1));
  waitForSaves();
  backend.signInAs(3);
  until([&] { return cart().loaded(); });
  EXPECT_TRUE(lines().empty()) << ::testing::PrintToString(ids()) << backend.cart(3).dump();
  EXPECT_TRUE(backend.cart(3).empty());
  EXPECT_EQ(ids(backend.cart(2)), (std::vector<std::int64_t>{50, 51}));
}

}  // namespace
}  // namespace hub::marketplace
