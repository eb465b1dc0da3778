// The cart page against the fake back end: the minus button's floor at the
// line's minimum, the money form, seller cards in first-added order and the
// empty form.

#include <gtest/gtest.h>

#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/presentation/pages/cart_page.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using marketplace_orders::cartQuantityText;
using namespace std::chrono_literals;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::MarketplaceBackend;

json savedLine(std::int64_t product, double quantity, double minimum, std::int64_t seller, double price = 100,
               std::string name = "Eggs") {
  CartItem item{.productId = product,
                .productName = std::move(name),
                .pricePerUnit = *DecimalAmount::fromDouble(price),
                .unit = "tray",
                .quantity = quantity,
                .sellerId = seller,
                .sellerName = "Seller " + std::to_string(seller),
                .minOrderQuantity = minimum};
  return json::parse(item.toJson().dump());
}

struct CartPageApp {
  testsupport::AppHarness app{"customer"};
  MarketplaceBackend backend{app};
  CartLines lines() { return app.container().read(cartProvider); }
  void open(json saved) {
    backend.cart(1) = std::move(saved);
    app.go("/marketplace/cart");
    app.tester.pumpUntil([&] { return app.container().notifier(cartProvider).loaded(); }, 10s);
    app.settle();
  }
  ~CartPageApp() {
    app.tester.pumpUntil([&] { return !app.container().notifier(cartProvider).saving(); }, 10s);
    app.settle();
  }
};

TEST(CartPage, MinusStopsAtTheLinesMinimumAndNeverRemovesIt) {
  struct Case {
    double quantity, minimum, after;
  };
  const Case cases[] = {{3.5, 3, 3.5}, {3.5, 1, 2.5}, {1, 1, 1}, {4, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.quantity) + " min " + std::to_string(c.minimum));
    CartPageApp p;
    p.open(json::array({savedLine(5, c.quantity, c.minimum, 8)}));
    p.app.waitFor(cartQuantityText(c.quantity));
    p.app.tester.tap(byTooltip("Decrease quantity"));
    p.app.settle();
    ASSERT_EQ(p.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(p.lines()[0].quantity, c.after);
    EXPECT_TRUE(p.app.tester.exists(byText(cartQuantityText(c.after))));
  }
}

TEST(CartPage, PlusAddsOneAndDeleteRemovesTheLine) {
  CartPageApp p;
  p.open(json::array({savedLine(5, 2, 1, 8), savedLine(6, 1, 1, 8, 50, "Feed")}));
  p.app.waitFor("Eggs");
  p.app.tester.tap(byTooltip("Increase quantity").first());
  p.app.settle();
  EXPECT_DOUBLE_EQ(p.lines()[0].quantity, 3);
  p.app.tester.tap(byTooltip("Remove Eggs"));
  p.app.settle();
  ASSERT_EQ(p.lines().size(), 1u);
  EXPECT_EQ(p.lines()[0].productId, 6);
  EXPECT_TRUE(p.app.tester.exists(byText("50.00 MWK")));
}

TEST(CartPage, SellersFormCardsInFirstAddedOrderWithTwoDecimalMoney) {
  CartPageApp p;
  // 1234.5 for seller 9, first; seller 8 added after it.
  p.open(json::array({savedLine(1, 1, 1, 9, 1000, "Layers"), savedLine(2, 2, 1, 8, 10, "Feed"),
                      savedLine(3, 1, 1, 9, 234.5, "Trays")}));
  p.app.waitFor("Layers");
  EXPECT_TRUE(p.app.tester.exists(byText("1234.50 MWK")));  // seller 9's subtotal
  EXPECT_TRUE(p.app.tester.exists(byText("20.00 MWK")));
  EXPECT_TRUE(p.app.tester.exists(byText("1254.50 MWK")));  // the order total
  EXPECT_TRUE(p.app.tester.exists(byText("234.50 / tray")));
  EXPECT_LT(p.app.tester.rectOf(byText("Seller 9")).y, p.app.tester.rectOf(byText("Seller 8")).y);
}

TEST(CartPage, ALineOfHalfACentShowsTheCentItRoundsToInEveryTotal) {
  CartPageApp p;
  p.open(json::array({savedLine(1, 3.5, 1, 9, 1.21, "Layers")}));  // 4.235
  p.app.waitFor("Layers");
  EXPECT_EQ(p.app.tester.findAll(byText("4.24 MWK")).size(), 2u);  // the seller's subtotal and the order total
  EXPECT_FALSE(p.app.tester.exists(byText("4.23 MWK")));

  // 7000.00 + 9031.08 (2.15 × 4200.50 = 9031.075) beside another seller's 52500.00.
  CartPageApp two;
  two.open(json::array({savedLine(1, 2, 1, 8, 3500, "Layers"), savedLine(2, 2.15, 1, 8, 4200.50, "Broilers"),
                        savedLine(3, 15, 1, 9, 3500, "Trays")}));
  two.app.waitFor("Layers");
  EXPECT_TRUE(two.app.tester.exists(byText("16031.08 MWK")));  // seller 8's subtotal, the sum of its rows
  EXPECT_TRUE(two.app.tester.exists(byText("68531.08 MWK")));  // the order total
  EXPECT_FALSE(two.app.tester.exists(byText("16031.07 MWK")));
}

TEST(CartPage, ClearAllShowsTheEmptyFormAndItsWayBackToTheCatalogue) {
  CartPageApp p;
  p.open(json::array({savedLine(5, 2, 1, 8)}));
  p.app.waitFor("Eggs");
  p.app.tester.tap(byText("Clear all"));
  p.app.waitFor("Your cart is empty");
  EXPECT_TRUE(p.lines().empty());
  EXPECT_FALSE(p.app.tester.exists(byText("Clear all")));
  p.app.tester.tap(byText("Browse products"));
  p.app.settle();
  EXPECT_EQ(p.app.router().location(), "/marketplace");
}

TEST(CartPage, ProceedToCheckoutPushesTheCheckout) {
  CartPageApp p;
  p.open(json::array({savedLine(5, 2, 1, 8)}));
  p.app.waitFor("Eggs");
  p.app.tester.tap(byText("Proceed to checkout"));
  p.app.settle();
  EXPECT_EQ(p.app.router().location(), "/marketplace/checkout");
}

// The cart page and the checkout never call a cart the server may still hold
// "empty": opening either loads a cart whose first load failed, shows the
// load while it runs and a failure with its Retry.
TEST(CartPage, ACartNotYetLoadedShowsItsLoadOrItsFailureNeverEmpty) {
  for (const std::string route : {"/marketplace/cart", "/marketplace/checkout"}) {
    SCOPED_TRACE(route);
    CartPageApp p;
    p.backend.cart(1) = json::array({savedLine(5, 2, 1, 8)});
    // The catalogue's read of the cart failed before the page opened.
    p.backend.cartGetFailures = 1;
    (void)p.lines();
    p.app.waitForRequests("GET", "/engagement/cart", 1);
    ASSERT_FALSE(p.app.container().notifier(cartProvider).loaded());

    p.backend.cartGetDelay = 300ms;
    p.app.go(route);
    p.app.tester.pump(50ms);
    EXPECT_TRUE(p.app.tester.exists(byText("Loading your cart…")));
    EXPECT_FALSE(p.app.tester.exists(byText("Your cart is empty")));
    p.app.waitForContaining("Eggs");
    EXPECT_EQ(p.app.requestsTo("GET", "/engagement/cart"), 2u);

    // A fresh session whose load fails on the page itself offers Retry.
    CartPageApp q;
    q.backend.cart(1) = json::array({savedLine(6, 1, 1, 8, 50, "Feed")});
    q.backend.cartGetFailures = 1;
    q.app.go(route);
    q.app.waitFor("Try Again");
    EXPECT_TRUE(q.app.tester.exists(byText("Cart unavailable")));
    EXPECT_FALSE(q.app.tester.exists(byText("Your cart is empty")));
    q.app.tester.tap(byText("Try Again"));
    q.app.waitForContaining("Feed");
  }
}

}  // namespace
}  // namespace hub::marketplace
