// The product card: what it shows of a record, its picture, its tap, and the
// owner's quick actions against the fake back end.

#include <gtest/gtest.h>

#include "features/marketplace/presentation/widgets/marketplace_product_card.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using engine::make;
using engine::SizedBox;
using nlohmann::json;
using testing::MarketplaceBackend;

// Builds the card through `CatalogueEntry::fromJson`, so the tests also cover how missing or null
// fields are read. The box has a fixed size, which keeps the positions comparable. `owner` decides
// whether the card is drawn with the owner's view and menu, whoever is signed in.
void showCard(testsupport::AppHarness& app, json product, bool owner = false,
              std::optional<std::string> category = std::nullopt) {
  app.show(engine::Center(
      SizedBox(300, 292, make<MarketplaceProductCard>(CatalogueEntry::fromJson(product), category, owner))));
}

TEST(ProductCard, WhatTheTileSaysOfARecord) {
  struct Case {
    json record;
    std::vector<std::string> shown, hidden;
  };
  // An active listing with a stock of 0 reads "Unavailable", and a pending one stays "Pending"
  // even with 40 in stock. Whole amounts lose their decimals, so 12.0 gives "12 kg left" while
  // 12.4 stays as it is. An average of 4.26 is rounded to 4.3; without an average a dash stands
  // in, and with a count of 0 the rating is not shown at all.
  const Case cases[] = {
      {{{"id", 1}, {"status", "active"}, {"quantity_available", 0}},
       {"Unavailable", "Unnamed", "MWK 0.00", "0 left"},
       {"In stock"}},
      {{{"id", 1}, {"status", "pending"}, {"quantity_available", 40}}, {"Pending"}, {"In stock"}},
      {{{"id", 1}, {"quantity_available", 3}}, {"In stock", "3 left"}, {}},
      {{{"id", 1}, {"quantity_available", 12.0}, {"unit", "kg"}}, {"12 kg left"}, {}},
      {{{"id", 1}, {"quantity_available", 12.4}, {"unit", "kg"}}, {"12.4 kg left"}, {}},
      {{{"id", 1}, {"quantity_available", 12}}, {"12 left"}, {}},
      {{{"id", 1}, {"price_per_unit", 1500}, {"unit", "tray"}}, {"MWK 1500.00 / tray"}, {}},
      {{{"id", 1}, {"rating_count", 3}}, {"— · 3"}, {}},
      {{{"id", 1}, {"rating_count", 4}, {"avg_quality", 4.26}}, {"4.3 · 4"}, {}},
      {{{"id", 1}, {"rating_count", 0}, {"avg_quality", 4}}, {}, {"4.0 · 0"}},
      {{{"id", 1}, {"farmer", {{"full_name", "Green Valley"}, {"name", "gv"}, {"has_profile_highlight", true}}}},
       {"Green Valley", "Highlighted"},
       {"gv"}},
      {{{"id", 1}, {"farmer_credit", {{"grade", "B"}, {"credit_score", 71}}}}, {"Trust B · 71"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.dump());
    // A new app for each record keeps texts of the previous card from meeting or breaking the
    // checks.
    testsupport::AppHarness app;
    showCard(app, c.record);
    for (const auto& text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << text;
  }
}

TEST(ProductCard, OrganicThenFeaturedAtTheTopLeftAndTheOwnerMenuBesideThem) {
  testsupport::AppHarness app;
  showCard(app,
           {{"id", 4},
            {"organic_certified", true},
            {"is_featured", true},
            {"sync_status", "pending"},
            {"farmer", {{"full_name", "Hidden seller"}}},
            {"farmer_credit", {{"grade", "A"}}}},
           true, "Eggs");
  const auto organic = app.tester.rectOf(byText("Organic"));
  const auto featured = app.tester.rectOf(byText("Featured"));
  const auto menu = app.tester.rectOf(byTooltip("Listing actions"));
  EXPECT_LT(organic.x, featured.x);
  EXPECT_LT(featured.x, menu.x);
  // The record has no quantity, so its stock badge reads "Unavailable". "Organic" may start less
  // than one unit below the top of that badge, which leaves room for rounding but not for a row of
  // its own underneath.
  EXPECT_LT(organic.y, app.tester.rectOf(byText("Unavailable")).y + 1);
  // "Eggs" comes from the category argument and not from the record, whereas "Pending sync" comes
  // from `sync_status`.
  app.tester.expectText("Eggs");
  app.tester.expectText("Pending sync");
  // In the owner's view the seller and the trust badge are left out.
  EXPECT_FALSE(app.tester.exists(byText("Hidden seller")));
  EXPECT_FALSE(app.tester.exists(byTextContaining("Trust")));
}

TEST(ProductCard, ThePictureIsThePrimaryImageOrTheFirst) {
  // A primary image wins even when it stands second; without one the first entry is used. An empty
  // `product_images` falls through to `images`, and a record with neither gives no picture.
  const std::pair<json, std::optional<std::string>> cases[] = {
      {{{"product_images",
         {{{"image_type", "secondary"}, {"image_url", "/b.jpg"}},
          {{"image_type", "primary"}, {"image_url", "/a.jpg"}}}}},
       "/a.jpg"},
      {{{"product_images",
         {{{"image_type", "secondary"}, {"image_url", "/b.jpg"}},
          {{"image_type", "secondary"}, {"image_url", "/c.jpg"}}}}},
       "/b.jpg"},
      {{{"product_images", json::array()}, {"images", {"/x.jpg", "/y.jpg"}}}, "/x.jpg"},
      {json::object(), std::nullopt},
  };
  for (const auto& [record, url] : cases) EXPECT_EQ(listingImageUrl(record), url) << record.dump();
}

TEST(ProductCard, AListingKeptOnTheDeviceSaysItIsSyncingAndHasNoMenu) {
  testsupport::AppHarness app;
  // The null id and the `local_id` mark a listing the server has not numbered yet. The card is
  // drawn for the owner, so the menu is missing because of the record and not because of the
  // viewer.
  showCard(app, {{"id", nullptr}, {"local_id", "uuid-1"}, {"name", "Draft eggs"}, {"status", "draft"}}, true);
  EXPECT_FALSE(app.tester.exists(byTooltip("Listing actions")));
  app.tester.tap(byText("Draft eggs"));
  app.settle();
  app.tester.expectText(kSyncingMessage);
}

class OwnerActionsTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"farmer"};
  // Built from `app`, so it has to stay declared after it.
  MarketplaceBackend backend{app};
  void SetUp() override {
    // Product 5 belongs to farmer 1 and product 6 to farmer 2, which the refusal test relies on.
    // The stock of 8 is the value `adjust` expects to find in the field.
    backend.products = {{{"id", 5}, {"name", "Layers"}, {"farmer_id", 1}, {"quantity_available", 8}},
                        {{"id", 6}, {"name", "Someone's"}, {"farmer_id", 2}, {"quantity_available", 8}}};
  }
  // Needs a card already shown for the owner with a stock of 8. It only settles after "Save" and
  // waits for no message, because some callers type a value that must not be sent.
  void adjust(const std::string& typed) {
    app.tester.select(byTooltip("Listing actions"), "Adjust stock");
    app.waitFor("Quantity available");
    EXPECT_EQ(app.tester.fieldText(engine::byFieldLabel("Quantity available")), "8");
    app.tester.enterText(engine::byFieldLabel("Quantity available"), typed);
    app.tester.tap(byText("Save"));
    app.settle();
  }
};

TEST_F(OwnerActionsTest, StockDuplicateAndDeactivateSendTheirRequests) {
  showCard(app, backend.products[0], true);
  adjust("12.5");
  app.waitFor("Listing updated");
  ASSERT_EQ(app.requestsTo("PUT", "/marketplace/products/5"), 1u);
  // Only the changed field may be sent; a body repeating the rest of the listing would fail this
  // comparison.
  EXPECT_EQ(app.sent("PUT", "/marketplace/products/5")[0].json(), (json{{"quantity_available", 12.5}}));
  app.tester.select(byTooltip("Listing actions"), "Duplicate");
  app.waitForRequests("POST", "/marketplace/products/5/duplicate");
  EXPECT_TRUE(app.sent("POST", "/marketplace/products/5/duplicate")[0].body.empty());
  app.tester.select(byTooltip("Listing actions"), "Deactivate");
  // Deactivating uses the same method and path as the stock change, so it is the second such
  // request and is read at index 1.
  app.waitForRequests("PUT", "/marketplace/products/5", 2);
  EXPECT_EQ(app.sent("PUT", "/marketplace/products/5")[1].json(), (json{{"status", "inactive"}}));
}

TEST_F(OwnerActionsTest, ANegativeOrUnreadableStockSendsNothing) {
  showCard(app, backend.products[0], true);
  adjust("-3");
  app.tester.expectText("Quantity available cannot be negative");
  // `adjust` checks for 8 again before typing, so this call also shows that the refused -3 was not
  // kept.
  adjust("lots");
  EXPECT_FALSE(app.tester.exists(byText("Listing updated")));
  // Counted after both attempts, so it covers the negative and the unreadable value together.
  EXPECT_EQ(app.requestsTo("PUT", "/marketplace/products/5"), 0u);
}

TEST_F(OwnerActionsTest, ARefusedActionShowsTheServersText) {
  // The card is drawn as the owner's although the product belongs to farmer 2. The menu is
  // therefore offered, and the refusal has to come from the back end.
  showCard(app, backend.products[1], true);
  app.tester.select(byTooltip("Listing actions"), "Deactivate");
  app.waitFor("Not your product");
  EXPECT_FALSE(app.tester.exists(byText("Listing updated")));
}

}  // namespace
}  // namespace hub::marketplace
