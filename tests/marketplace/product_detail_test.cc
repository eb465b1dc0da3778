// The product detail page against the fake back end: who owns a listing, the
// price and stock as sent, adding to the cart, offers, the carousel's clock,
// share, favourite and restock alert, the seller's links and e-mail.

#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "engine/ui/clipboard.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "features/marketplace/data/product_details.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace/presentation/pages/product_detail_page.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using namespace std::chrono_literals;
using engine::byFieldLabel;
using engine::bySemanticsLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::MarketplaceBackend;

// The default product. Ids and number types matter: seller 12 decides ownership, and the price is
// a double, which shows in the expected texts. `extra` replaces whole top-level keys.
json eggs(json extra = json::object()) {
  json p = {{"id", 8},
            {"name", "Tray of eggs"},
            {"price_per_unit", 1500.0},
            {"unit", "kg"},
            {"quantity_available", 25},
            {"min_order_quantity", 1},
            {"status", "active"},
            {"farmer_id", 12},
            {"farmer", {{"name", "Green Valley Farm"}, {"email", "gv@example.com"}}}};
  p.update(extra);
  return p;
}

// An app with one product in the fake back end. Opening the page is a separate step, so a test can
// first sign in as someone else or set other answers. `app` must be declared before `backend`,
// which is built from it.
struct DetailApp {
  explicit DetailApp(std::string role, json product = eggs()) : app(std::move(role)), backend(app) {
    backend.products = {std::move(product)};
  }
  void open() {
    app.go("/marketplace/products/8");
    app.waitFor("Tray of eggs");
  }
  testsupport::AppHarness app;
  MarketplaceBackend backend;
};

TEST(ProductDetail, TheOwnerAndTheOwnersEmployeeSeeTheirOwnListing) {
  struct Case {
    std::string role;
    std::int64_t user;
    // Kept as JSON, so the same table can send the seller's id as a number or as text.
    json farmerId;
    bool own;
  };
  // The id counts as the owner's in both forms, 12 and "12". "12x" must not be read as 12.
  const Case cases[] = {
      {"farmer", 12, "12", true}, {"farmer", 12, 12, true}, {"farmer", 13, 12, false}, {"customer", 1, "12x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.farmerId.dump() + " viewed by " + std::to_string(c.user));
    DetailApp d(c.role, eggs({{"farmer_id", c.farmerId}}));
    // Done before the page opens, because ownership is decided against the signed-in user.
    d.backend.signInAs(c.user, c.role);
    d.open();
    EXPECT_EQ(d.app.tester.exists(byText("Your Product")), c.own);
    EXPECT_EQ(d.app.tester.exists(byTooltip("Edit product")), c.own);
    EXPECT_EQ(d.app.tester.exists(byTooltip("Manage images")), c.own);
    EXPECT_EQ(d.app.tester.isEnabled(byFieldLabel("Qty")), !c.own);
    EXPECT_EQ(d.app.tester.exists(byText("Offer")), !c.own);
    EXPECT_EQ(d.app.tester.exists(byTooltip("Add to favorites")), !c.own);
    // Message needs more than a stranger's listing: with the text id "12x" there is no whole
    // number to open a chat with, so the button is missing.
    EXPECT_EQ(d.app.tester.exists(byText("Message")), !c.own && c.farmerId.is_number_integer());
  }
}

// The employee's own id is not the seller's. The match comes from `owner_farmer_id` 12 in the team
// context, which arrives 600 ms late so the page is seen both before and after it.
TEST(ProductDetail, AnEmployeeOwnsTheListingOnceTheEmployerContextHasLoaded) {
  DetailApp d("farm_employee");
  d.app.server.on("GET", "/api/v1/farmer-team/context", [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"is_employee", true}, {"owner_farmer_id", 12}, {"permissions", json::array()}})
        .after(600ms);
  });
  // Discards any context read earlier, so the page has to fetch it again from the delayed handler.
  d.app.container().invalidate(farmer_team::teamContextProvider);
  d.app.go("/marketplace/products/8");
  d.app.waitForText("Tray of eggs");
  EXPECT_TRUE(d.app.tester.exists(byText("Add to Cart")));  // the context is still on its way
  d.app.waitFor("Your Product");
  EXPECT_FALSE(d.app.tester.isEnabled(byFieldLabel("Qty")));
}

TEST(ProductDetail, PriceAndStockAsSent) {
  struct Case {
    json extra;
    std::vector<std::string> shown;
  };
  // The price follows the type sent: the double 1500.0 shows as "1500.00", the integer 1500 as
  // "1500". An inactive product counts as out of stock despite its 25 kg, and a null minimum order
  // reads as 1.0.
  const Case cases[] = {
      {{{"price_per_unit", 1500.0}}, {"1500.00 / kg", "25 kg available"}},
      {{{"price_per_unit", 1500}}, {"1500 / kg"}},
      {{{"quantity_available", 0}}, {"Out of stock"}},
      {{{"status", "inactive"}}, {"Out of stock"}},
      {{{"organic_certified", true}, {"min_order_quantity", nullptr}}, {"Organic", "1.0 kg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.dump());
    DetailApp d("customer", eggs(c.extra));
    d.open();
    for (const auto& text : c.shown) EXPECT_TRUE(d.app.tester.exists(byText(text))) << text;
    // The last expected text of a case also tells whether buying is possible, so "Out of stock"
    // has to stay last in its list.
    const bool available = c.shown.back() != "Out of stock";
    EXPECT_EQ(d.app.tester.isEnabled(byText("Add to Cart")), available);
    EXPECT_EQ(d.app.tester.isEnabled(byText("Offer")), available);
  }
}

TEST(ProductDetail, AddToCartKeepsTheMinimumAndRefusesIdsThatAreNotIntegers) {
  DetailApp d("customer", eggs({{"min_order_quantity", 5}}));
  d.open();
  // The field starts at the minimum order, not at 1.
  EXPECT_EQ(d.app.tester.fieldText(byFieldLabel("Qty")), "5");
  // Below the minimum of 5, so the tap gives a message and the cart stays empty. The quantity is
  // not raised silently.
  d.app.tester.enterText(byFieldLabel("Qty"), "2");
  d.app.tester.tap(byText("Add to Cart"));
  d.app.waitFor("Minimum order quantity is 5");
  EXPECT_TRUE(d.app.container().read(cartProvider).empty());
  d.app.tester.enterText(byFieldLabel("Qty"), "6");
  d.app.tester.tap(byText("Add to Cart"));
  d.app.waitFor("Added to cart");
  const auto lines = d.app.container().read(cartProvider);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].productId, 8);
  EXPECT_EQ(lines[0].sellerId, 12);
  EXPECT_EQ(lines[0].sellerName, "Green Valley Farm");
  EXPECT_DOUBLE_EQ(lines[0].quantity, 6);
  EXPECT_DOUBLE_EQ(lines[0].minOrderQuantity, 5);

  // A second product whose seller id is text. A cart line needs whole numbers for product and
  // seller, so it is refused and nothing is stored.
  DetailApp text("customer", eggs({{"farmer_id", "seller-12"}}));
  text.open();
  text.app.tester.tap(byText("Add to Cart"));
  text.app.waitFor("This product cannot be added to the cart");
  EXPECT_TRUE(text.app.container().read(cartProvider).empty());
}

TEST(ProductDetail, AnOfferNeedsAPositivePriceAndQuantity) {
  DetailApp d("customer");
  d.open();
  d.app.tester.tap(byText("Offer"));
  d.app.waitFor("Make an offer");
  // The offer starts from the listing's own price.
  EXPECT_EQ(d.app.tester.fieldText(byFieldLabel("Price per unit (MWK)")), "1500.0");
  d.app.tester.enterText(byFieldLabel("Price per unit (MWK)"), "0");
  d.app.tester.tap(byText("Submit offer"));
  d.app.waitFor("Enter a valid price and quantity");
  EXPECT_EQ(d.app.requestsTo("POST", "/marketplace/offers"), 0u);
  // The refused submit sent nothing, and the form is opened again for the valid offer.
  d.app.tester.tap(byText("Offer"));
  d.app.waitFor("Make an offer");
  d.app.tester.enterText(byFieldLabel("Price per unit (MWK)"), "1400");
  d.app.tester.enterText(byFieldLabel("Message (optional)"), "   ");
  d.app.tester.tap(byText("Submit offer"));
  // The message of spaces is missing from the body compared below, and the quantity of 1 is the
  // one the form offered, left untouched.
  d.app.waitFor("Offer sent to the farmer");
  EXPECT_EQ(d.app.sent("POST", "/marketplace/offers")[0].json(),
            (json{{"product_id", 8}, {"offered_price_per_unit", 1400.0}, {"quantity", 1.0}}));
}

TEST(ProductDetail, ThreeImagesAdvanceEveryThreeSecondsAndTheThirdIsFollowedByTheFirst) {
  // Sent out of order on purpose. The primary image comes first although it has no
  // `display_order`; the others follow by theirs, giving a, b, c.
  DetailApp d("customer", eggs({{"product_images",
                                 {{{"image_url", "/i/b.jpg"}, {"display_order", 2}},
                                  {{"image_url", "/i/c.jpg"}, {"display_order", 3}},
                                  {{"image_url", "/i/a.jpg"}, {"image_type", "primary"}}}}}));
  d.open();
  // The current image is recognised by its marker being wider than 10; 0 means none is.
  auto current = [&] {
    for (int i = 1; i <= 3; ++i)
      if (d.app.tester.rectOf(bySemanticsLabel("Image " + std::to_string(i))).width > 10) return i;
    return 0;
  };
  EXPECT_EQ(current(), 1);
  for (int expected : {2, 3, 1}) {
    d.app.tester.pump(3000ms);
    EXPECT_EQ(current(), expected);
  }
  // A chosen image counts the three seconds again.
  d.app.tester.pump(2000ms);
  // Two seconds into the interval, image 3 is chosen. Two seconds later the old clock would have
  // run out, at four, but image 3 is still shown; it gives way to the first only one second after
  // that.
  d.app.tester.tap(bySemanticsLabel("Image 3"));
  d.app.tester.pump(2000ms);
  EXPECT_EQ(current(), 3);
  d.app.tester.pump(1000ms);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(productImageUrls(d.backend.products[0]), (std::vector<std::string>{"/i/a.jpg", "/i/b.jpg", "/i/c.jpg"}));
}

TEST(ProductDetail, ShareCopiesTheTextAndFallsBackToTheProductsRoute) {
  DetailApp d("customer");
  // The answer has no link in it, so the copied text ends with the product's own route.
  d.backend.shareAnswers[8] = {{"title", "Tray of eggs"}, {"price_per_unit", 1500.0}, {"unit", "kg"}};
  d.open();
  d.app.tester.tap(byTooltip("Share"));
  d.app.waitFor("Share text copied");
  EXPECT_EQ(engine::runUntilComplete(engine::clipboard::getText()),
            std::optional<std::string>("Tray of eggs — 1500.0 kg\n/marketplace/products/8"));
}

TEST(ProductDetail, FavouriteAndRestockAlertSendTheProductOnly) {
  DetailApp d("customer");
  d.open();
  d.app.tester.tap(byTooltip("Add to favorites"));
  d.app.waitFor("Added to favorites");
  d.app.tester.tap(byTooltip("Restock alert"));
  d.app.waitFor("Restock alert set");
  ASSERT_EQ(d.backend.favorites.size(), 1u);
  // The whole body is compared, so an added key such as a price or a user would fail the test.
  EXPECT_EQ(d.backend.favorites[0], (json{{"product_id", 8}}));
  ASSERT_EQ(d.backend.priceAlerts.size(), 1u);
  EXPECT_EQ(d.backend.priceAlerts[0], (json{{"product_id", 8}, {"alert_type", "restock"}}));
}

// Two clicks in one frame, then a press while the request runs: one request
// each.
TEST(ProductDetail, FavouriteAndRestockAlertRunOnceForADoubleClickAndAPressWhileTheyRun) {
  // Both buttons follow the same rule, so one body tests each with its own path.
  for (const auto& [tooltip, path] : {std::pair{"Add to favorites", "/engagement/favorites"},
                                      std::pair{"Restock alert", "/engagement/price-alerts"}}) {
    SCOPED_TRACE(tooltip);
    DetailApp d("customer");
    bool released = false;
    d.app.server.on("POST", std::string("/api/v1") + path, [&](const testsupport::RecordedRequest&) {
      // The reply is held until `released` is set, which keeps the request running while the
      // button is pressed again.
      return testsupport::Reply::json({{"id", 1}}).until([&] { return released; });
    });
    d.open();
    d.app.tester.tapTwice(byTooltip(tooltip));
    d.app.waitUntil([&] { return d.app.requestsTo("POST", path) == 1; });
    d.app.tester.tapWhileBusy(byTooltip(tooltip));
    released = true;
    d.app.settle();
    // Counted after the reply and a settle, so a press that was only queued would show as a second
    // request.
    EXPECT_EQ(d.app.requestsTo("POST", path), 1u);
  }
}

TEST(ProductDetail, TheSellersEmailIsForStaffOnly) {
  for (const std::string role : {"customer", "farmer", "admin", "super_admin", "moderator"}) {
    SCOPED_TRACE(role);
    DetailApp d(role);
    d.open();
    // Everyone but the customer and the farmer in this list is staff.
    const bool staff = role != "customer" && role != "farmer";
    EXPECT_EQ(d.app.tester.exists(byTextContaining("gv@example.com")), staff);
  }
}

TEST(ProductDetail, ServerValuesReachRoutesOnlyAsIntegers) {
  // A room id that is not a whole number opens nothing.
  DetailApp d("customer", eggs({{"farm_id", "../admin"}}));
  d.backend.chatRoomAnswer = json{{"id", "../settings"}};
  d.open();
  d.app.tester.tap(byText("Message"));
  // Waiting for the request shows that the tap did ask for a room with seller 12; what stops the
  // navigation is the id in the answer.
  d.app.waitForRequests("POST", "/chat/rooms/12");
  EXPECT_EQ(d.app.router().location(), "/marketplace/products/8");
  EXPECT_ANY_THROW(d.app.tester.tap(byText("Farm")));  // the tile takes no tap
  // Whole numbers do.
  d.backend.chatRoomAnswer = json{{"id", 44}};
  d.app.tester.tap(byText("Message"));
  d.app.tester.pumpUntil([&] { return d.app.router().location() == "/chat/44"; });
  // Back to the product page, where the Profile tile is.
  d.app.router().pop();
  d.app.settle();
  d.app.tester.tap(byText("Profile"));
  d.app.tester.pumpUntil([&] { return d.app.router().location() == "/users/12/profile"; });
  // A new app, because the farm id belongs to the product the first one has already loaded.
  DetailApp farm("customer", eggs({{"farm_id", 5}}));
  farm.open();
  farm.app.tester.tap(byText("Farm"));
  farm.app.tester.pumpUntil([&] { return farm.app.router().location() == "/farms/5"; });
}

TEST(ProductDetail, AProductThatCannotBeLoadedShowsTheFailedState) {
  DetailApp d("customer");
  d.app.go("/marketplace/products/99");
  d.app.waitFor("Failed to load product");
  d.app.tester.expectText("Try Again");
  // Added only after the failure was shown, so the retry has to ask the server again to find
  // product 99.
  d.backend.products.push_back(eggs({{"id", 99}}));
  d.app.tester.tap(byText("Try Again"));
  d.app.waitFor("Tray of eggs");
}

}  // namespace
}  // namespace hub::marketplace
