// Editing a listing against the fake back end: numbers shown as they came,
// pickup locations kept as they are, who saves through which path, and a
// failed load that offers a retry rather than an empty form.

#include <gtest/gtest.h>

#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::MarketplaceBackend;

// These tests drive the listing edit screen through an app harness and a fake back end, checking
// what the form shows, what a save sends and what the back end then holds. Each test builds a
// listing from a shared base, hands it to a fresh app signed in under some role, opens the form
// for product 8 and usually saves. Keys passed as extras replace base values of the same name or
// are added beside them, so a case states only what differs. Opening must come before saving,
// because the save taps a button of the loaded form.
json listing(json extra = json::object()) {
  json p = {{"id", 8},           {"name", "Tray of eggs"},   {"price_per_unit", 15},
            {"unit", "tray"},    {"quantity_available", 40}, {"farmer_id", 12},
            {"status", "active"}};
  p.update(extra);
  return p;
}

struct EditApp {
  explicit EditApp(json product, std::string role = "farmer") : app(role), backend(app) {
    backend.signInAs(12, role);
    // The back end holds just this one listing, so index 0 is the edited one. The signed-in user,
    // 12, matches the base listing's farmer_id.
    backend.products = {std::move(product)};
  }
  void open() {
    app.go("/marketplace/products/8/edit");
    app.waitFor("Update Product");
  }
  // Returns the listing as the back end holds it once the success message has appeared, so callers
  // check the stored result and not the form.
  json save() {
    app.tester.tap(byText("Update Product"));
    app.waitFor("Product updated successfully");
    return backend.products.at(0);
  }
  // Must stay declared before backend, which is constructed from it; members are built in
  // declaration order.
  testsupport::AppHarness app;
  MarketplaceBackend backend;
};

TEST(EditListing, NumbersShowAsTheyCame) {
  struct Case {
    json extra;
    std::string price, minOrder;
  };
  // A whole 15 shows as "15" and 15.0 as "15.0". The base has no min_order_quantity, so the form
  // falls back to "1.0", while a given 2 stays "2".
  const Case cases[] = {{json::object(), "15", "1.0"},
                        {{{"price_per_unit", 15.0}}, "15.0", "1.0"},
                        {{{"min_order_quantity", 2}}, "15", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.dump());
    EditApp e(listing(c.extra));
    e.open();
    EXPECT_EQ(e.app.tester.textOf(byFieldLabel("Price per Unit *")), c.price);
    EXPECT_EQ(e.app.tester.textOf(byFieldLabel("Min Order Qty *")), c.minOrder);
  }
}

TEST(EditListing, PickupLocationsAndFarmGoBackAsChosen) {
  {
    EditApp e(listing({{"pickup_locations", json::array({{{"id", 31}}, {{"id", 32}}})}, {"farm_id", 4}}));
    e.backend.pickupLocations = {
        {{"id", 31}, {"label", "Gate"}}, {{"id", 32}, {"label", "Shop"}}, {{"id", 33}, {"label", "Depot"}}};
    e.open();
    // Depot is offered but not held by the listing. Waiting for it means the offered locations are
    // on screen before the save, which must still send only 31 and 32.
    e.app.waitFor("Depot");
    const auto saved = e.save();
    EXPECT_EQ(saved["pickup_location_ids"], json::array({31, 32}));
    EXPECT_EQ(saved["farm_id"], 4);
  }
  {
    // Without locations it stays without them, even with active ones offered.
    EditApp e(listing({{"farm_id", 4}}));
    e.backend.pickupLocations = {{{"id", 31}, {"label", "Gate"}}};
    e.open();
    e.app.waitFor("Gate");
    e.app.tester.tap(byFieldLabel("Farm (Optional)"));
    e.app.settle();
    e.app.tester.tap(byText("No farm selected").last());
    e.app.settle();
    const auto saved = e.save();
    EXPECT_EQ(saved["pickup_location_ids"], json::array());
    EXPECT_TRUE(saved["farm_id"].is_null());
  }
}

// The edit body carries every key in the listing's order; a number of 0 or
// below is refused under its field and nothing is sent.
TEST(EditListing, TheBodyGoesInOrderAndNumbersOfZeroOrBelowAreRefused) {
  EditApp e(listing({{"farm_id", 4}}));
  e.open();
  const std::pair<std::string, std::string> refusals[] = {{"Price per Unit *", "Enter a price above 0"},
                                                          {"Quantity Available *", "Enter a quantity above 0"},
                                                          {"Min Order Qty *", "Enter a minimum order above 0"}};
  for (const auto& [field, message] : refusals) {
    SCOPED_TRACE(field);
    // The old text is put back at the end of each pass, so the next pass has a single bad field
    // and the final save sends the original numbers.
    const std::string before = e.app.tester.textOf(byFieldLabel(field));
    e.app.tester.enterText(byFieldLabel(field), "0");
    e.app.tester.tap(byText("Update Product"));
    e.app.settle();
    EXPECT_EQ(e.app.tester.errorTextOf(byFieldLabel(field)), message);
    EXPECT_EQ(e.app.requestsTo("PUT", "/marketplace/products/8"), 0u);
    e.app.tester.enterText(byFieldLabel(field), before);
  }
  e.save();
  const auto puts = e.app.sent("PUT", "/marketplace/products/8");
  ASSERT_EQ(puts.size(), 1u);
  // Compared as raw text, since comparing parsed objects would ignore key order. It also pins the
  // number format: the listing's 15 goes out as 15.0.
  EXPECT_EQ(puts[0].body,
            R"({"name":"Tray of eggs","description":null,"price_per_unit":15.0,"quantity_available":40.0,)"
            R"("unit":"tray","min_order_quantity":1.0,"farm_id":4,"pickup_location_ids":[]})");
}

TEST(EditListing, AdministratorsSaveThroughTheAdministrationPath) {
  struct Case {
    std::string role;
    std::string path;
    bool sellAssist;
  };
  const Case cases[] = {{"admin", "/admin/products/8", false},
                        {"super_admin", "/admin/products/8", false},
                        {"farmer", "/marketplace/products/8", true},
                        {"moderator", "/marketplace/products/8", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    EditApp e(listing(), c.role);
    e.open();
    EXPECT_EQ(e.app.tester.exists(byTooltip("Sell assist")), c.sellAssist);
    e.save();
    EXPECT_EQ(e.app.sent("PUT", c.path).size(), 1u);
  }
}

TEST(EditListing, AFailedLoadOffersRetryAndSavesNothing) {
  // The only listing held has id 9, so loading product 8 fails. The test navigates directly
  // because open() would wait for a button that a failed load doesn't show.
  EditApp e(listing({{"id", 9}}));
  e.app.go("/marketplace/products/8/edit");
  e.app.waitFor("Retry");
  EXPECT_FALSE(e.app.tester.exists(byText("Update Product")));
  e.backend.products = {listing()};
  e.app.tester.tap(byText("Retry"));
  e.app.waitFor("Update Product");
  EXPECT_EQ(e.app.tester.textOf(byFieldLabel("Product Name *")), "Tray of eggs");
}

}  // namespace
}  // namespace hub::marketplace
