// The price offers page, both views, against the fake back end.

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "shared/widgets/commerce_record_card.h"
#include "tests/marketplace/seller_hub_backend.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::SellerHubBackend;
using testsupport::Reply;

// Drives the offers page through an app harness and checks both what it shows and what it sends. A
// test puts its records in backend.offers before open(), which goes to a location and waits for a
// text, so the page's first load already sees them. choose() then works one offer's menu, and the
// recorded requests show what the choice sent. The harness is declared before the back end because
// members are built in that order and the back end registers its handlers on the harness's server.
struct OffersApp {
  explicit OffersApp(const std::string& role = "farmer") : app(role), backend(app) {}
  testsupport::AppHarness app;
  SellerHubBackend backend;

  void open(const std::string& location, const std::string& ready) {
    app.go(location);
    app.waitFor(ready);
  }
  // Climbs from the tile's text to its record card and looks for the menu button inside that card,
  // so another offer's menu is not opened by mistake. The first settle lets the menu appear before
  // its entry is looked up.
  void choose(const std::string& tile, const std::string& entry) {
    app.tester.tap(engine::descendant(engine::ancestor(byText(tile), engine::byType<widgets::CommerceRecordCard>()),
                                      byTooltip("")));
    app.settle();
    app.tester.tap(byText(entry));
    app.settle();
  }
};

TEST(ProductOffers, TheViewFollowsTheRoleAndTheQuery) {
  struct Case {
    const char* role;
    const char* location;
    const char* title;
    bool switchShown;
    const char* role_sent;
  };
  // The role outranks the query: a customer asking for view=seller still gets the buyer's view and
  // no switch. A farmer without a query starts on the seller's view, and BUYER in capitals is
  // accepted as the buyer's.
  const Case cases[] = {{"customer", "/marketplace/offers?view=seller", "My offers", false, "buyer"},
                        {"farmer", "/marketplace/offers", "Offers on my listings", true, "seller"},
                        {"farmer", "/marketplace/offers?view=BUYER", "My offers", true, "buyer"}};
  for (const auto& c : cases) {
    OffersApp t(c.role);
    t.open(c.location, "No offers yet");
    EXPECT_TRUE(t.app.tester.exists(byText(c.title))) << c.location;
    EXPECT_EQ(t.app.tester.exists(byTooltip("View offers I sent")) ||
                  t.app.tester.exists(byTooltip("View offers on my listings")),
              c.switchShown)
        << c.role;
    EXPECT_EQ(t.app.sent("GET", "/marketplace/offers").back().queryParam("role"), c.role_sent) << c.location;
  }
  OffersApp t;
  t.open("/marketplace/offers", "No offers yet");
  t.app.tester.tap(byTooltip("View offers I sent"));
  t.app.waitFor("My offers");
  // back() is the newest request: the first load asked as seller, so buyer here proves that the
  // switch loaded again.
  EXPECT_EQ(t.app.sent("GET", "/marketplace/offers").back().queryParam("role"), "buyer");
  EXPECT_TRUE(t.app.tester.exists(byText("Make an offer")));
}

TEST(ProductOffers, TilesWritePricesAndOfferTheMenuOfTheirStatus) {
  OffersApp t;
  // The second offer has no product name, so its title falls back to the product id, Product #5.
  t.backend.offers = {
      {{"id", 1},
       {"product_id", 4},
       {"product_name", "Eggs"},
       {"status", "countered"},
       {"quantity", 3},
       {"offered_price_per_unit", 1234.5},
       {"counter_price_per_unit", 1500},
       {"seller_name", "Ann"}},
      {{"id", 2},
       {"product_id", 5},
       {"status", "accepted"},
       {"quantity", 1},
       {"offered_price_per_unit", 10},
       {"order_id", 77}},
  };
  t.open("/marketplace/offers?view=buyer", "Eggs");
  EXPECT_TRUE(t.app.tester.exists(byText("3 @ 1,234.5 MWK/unit · Counter: 1,500 MWK\nSeller: Ann")));
  EXPECT_TRUE(t.app.tester.exists(byText("Product #5")));
  EXPECT_EQ(t.app.tester.count(byTooltip("")), 1);  // only the countered offer has a menu
  t.choose("Eggs", "Withdraw offer");
  EXPECT_TRUE(t.app.tester.exists(byText("Withdraw this offer? The seller will be notified.")));
  t.app.tester.tap(byText("Keep"));
  t.app.settle();
  t.choose("Eggs", "Accept counter");
  t.app.waitForRequests("POST", "/marketplace/offers/1/buyer-respond");
  EXPECT_EQ(t.app.sent("POST", "/marketplace/offers/1/buyer-respond").back().json(), json({{"action", "accept"}}));
  // An accepted offer opens the order made from it: the route ends in the order_id 77, not in the
  // offer's id 2.
  t.app.tester.tap(byText("Product #5"));
  t.app.settle();
  EXPECT_EQ(t.app.router().location(), "/marketplace/orders/77");
}

TEST(ProductOffers, ACounterIsSentOnlyWithAPriceAboveZero) {
  struct Case {
    const char* typed;  // none: the dialog is dismissed
    std::optional<double> sent;
  };
  // nullptr and the empty text are different cases: the first leaves the dialog without an answer,
  // the second confirms it with nothing typed.
  const Case cases[] = {
      {nullptr, std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"0", std::nullopt}, {"1500", 1500.0}};
  for (const auto& c : cases) {
    OffersApp t;
    t.backend.offers = {{{"id", 1}, {"product_name", "Eggs"}, {"status", "pending"}, {"offered_price_per_unit", 9}}};
    t.open("/marketplace/offers", "Eggs");
    t.choose("Eggs", "Counter");
    ASSERT_TRUE(t.app.tester.exists(byText("Counter price")));
    if (!c.typed) {
      t.app.tester.back();
    } else {
      t.app.tester.enterText(byFieldLabel("MWK per unit"), c.typed);
      t.app.tester.tap(byText("OK"));
    }
    t.app.settle();
    if (!c.sent) {
      EXPECT_EQ(t.app.requestsTo("POST", "/marketplace/offers/1/respond"), 0u) << (c.typed ? c.typed : "dismissed");
      // The error message is expected for a confirmed text; for a dismissal the absence of a
      // request is what is checked.
      if (c.typed) {
        EXPECT_TRUE(t.app.tester.exists(byText("Enter a valid price"))) << c.typed;
      }
      continue;
    }
    t.app.waitForRequests("POST", "/marketplace/offers/1/respond");
    EXPECT_EQ(t.app.sent("POST", "/marketplace/offers/1/respond").back().json(),
              json({{"action", "counter"}, {"counter_price", 1500.0}}));
  }
}

TEST(ProductOffers, TheBuyersEditAndCreateDialogs) {
  OffersApp t;
  t.backend.offers = {
      {{"id", 1}, {"product_name", "Eggs"}, {"status", "pending"}, {"offered_price_per_unit", 9}, {"quantity", 2}}};
  t.open("/marketplace/offers?view=buyer", "Eggs");
  t.choose("Eggs", "Edit offer");
  t.app.tester.enterText(byFieldLabel("Quantity"), "0");
  t.app.tester.tap(byText("Save"));
  t.app.settle();
  EXPECT_TRUE(t.app.tester.exists(byText("Enter a valid price and quantity")));
  EXPECT_EQ(t.app.requestsTo("PATCH", "/marketplace/offers/1"), 0u);
  t.choose("Eggs", "Edit offer");
  t.app.tester.enterText(byFieldLabel("Quantity"), "4");
  t.app.tester.tap(byText("Save"));
  t.app.waitFor("Offer updated — seller notified");
  // The price was not touched, so the record's 9 goes out beside the new quantity, and the absent
  // message is sent as an explicit null.
  EXPECT_EQ(t.app.sent("PATCH", "/marketplace/offers/1").back().json(),
            json({{"offered_price_per_unit", 9.0}, {"quantity", 4.0}, {"message", nullptr}}));

  t.app.server.on("POST", "/api/v1/marketplace/offers", [](const testsupport::RecordedRequest&) {
    return Reply::json({{"detail", "product_id is required"}}, 422);
  });
  t.app.tester.tap(byTooltip("Make an offer"));
  t.app.settle();
  t.app.tester.enterText(byFieldLabel("Price per unit (MWK)"), "12");
  t.app.tester.tap(byText("Submit"));
  t.app.waitForContaining("Failed to send offer: ");
  EXPECT_TRUE(t.app.tester.exists(byTextContaining("product_id is required")));
  // Only the price was typed: the missing product goes out as null and the quantity keeps its
  // starting value of 1.
  EXPECT_EQ(t.app.sent("POST", "/marketplace/offers").back().json(),
            json({{"product_id", nullptr}, {"offered_price_per_unit", 12.0}, {"quantity", 1.0}}));
}

}  // namespace
}  // namespace hub::marketplace
