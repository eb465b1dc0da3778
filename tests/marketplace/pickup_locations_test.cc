// The pickup locations of a listing form (the selector, inside the create
// form) and the seller's own list of them (the manager), against the fake
// back end.

#include <gtest/gtest.h>

#include "features/seller_tools/presentation/pages/create_product_page.h"
#include "features/seller_tools/presentation/widgets/pickup_locations_editor.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using seller_tools::FarmerPickupLocationsManager;
using seller_tools::kSubmittedForApproval;
using testing::MarketplaceBackend;

// Expected when there is neither an active location nor a farm to fall back on, which is also how
// the form looks after both lists fail to load.
constexpr const char* kNoFarmHint = "Add a farm or pickup locations under Seller hub → Fulfillment settings.";
// Expected when there are several farms and none is chosen yet, so the form cannot tell whose
// address to use.
constexpr const char* kChooseFarmHint = "Select a farm above to use its address as the pickup location.";

// `update` lets `extra` add keys or replace the ones set here. Without `extra` the record has no
// `is_active` key, and the tests count such a place as active. The address follows from the id: 32
// gives "Address 32".
json location(std::int64_t id, std::string label, json extra = json::object()) {
  json l = {{"id", id}, {"label", std::move(label)}, {"address", "Address " + std::to_string(id)}};
  l.update(extra);
  return l;
}

// Fill `backend` before calling `openForm` or `openManager`, because the pages load their lists
// from it as they open. Both calls return once no progress mark is left, so a test can look at the
// rows straight away.
struct PickupSellerApp {
  PickupSellerApp() : app("farmer"), backend(app) { backend.signInAs(12, "farmer"); }
  // Once the farms and the locations are in.
  void openForm() {
    app.go("/marketplace/products/new");
    app.waitUntil([this] { return !app.tester.exists(engine::byKind(engine::PrimitiveKind::Progress)); });
  }
  // Needs `openForm` first. It fills only the four starred fields, so whatever else is in the
  // returned body was added by the form itself. It reads the first POST, so a second call in the
  // same app would return the old body.
  json listProduct() {
    app.tester.enterText(byFieldLabel("Product Name *"), "Tray of eggs");
    app.tester.enterText(byFieldLabel("Price per Unit *"), "1500");
    app.tester.enterText(byFieldLabel("Unit (kg, ton, etc.) *"), "tray");
    app.tester.enterText(byFieldLabel("Quantity Available *"), "40");
    // The same words may stand earlier on the page, so the last match is the one tapped.
    app.tester.tap(byText("List Product").last());
    // The confirmation is waited for first, so that the POST is already recorded when it is read.
    app.waitFor(kSubmittedForApproval);
    return app.sent("POST", "/marketplace/products").at(0).json();
  }
  void openManager() {
    // The manager is shown by itself in a bare scaffold, not through a route, so no other part of
    // a page adds texts or buttons to the counts.
    app.show(engine::Scaffold({.body = engine::ListView({engine::make<FarmerPickupLocationsManager>()})}));
    app.waitUntil([this] { return !app.tester.exists(engine::byKind(engine::PrimitiveKind::Progress)); });
  }
  // `app` must stay declared before `backend`: members are built in this order, and `backend` is
  // built from `app`.
  testsupport::AppHarness app;
  MarketplaceBackend backend;
};

// Counts the boxes in the order they are found, so an index refers to the offered rows and not to
// the back end's list. With place 33 left out, index 2 is place 34.
engine::Finder checkbox(int i) { return engine::byKind(engine::PrimitiveKind::Checkbox).at(i); }

TEST(PickupLocationSelector, OnlyActiveLocationsAreOfferedAndAllOfThemChosenForANewListing) {
  PickupSellerApp s;
  // The four records cover `is_active` as true, absent, false and null. Only an explicit false
  // keeps a place off the form.
  s.backend.pickupLocations = {location(31, "Gate", {{"is_active", true}}), location(32, "Market stall"),
                               location(33, "Old depot", {{"is_active", false}}),
                               location(34, "Church", {{"is_active", nullptr}})};
  s.openForm();
  for (const char* shown : {"Gate", "Market stall", "Church", "Address 32"}) s.app.tester.expectText(shown);
  s.app.tester.expectNoText("Old depot");
  EXPECT_EQ(s.app.tester.count(engine::byKind(engine::PrimitiveKind::Checkbox)), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.app.tester.isChecked(checkbox(i)), true);

  // Unticking one leaves the others; the rows stay.
  s.app.tester.tap(checkbox(1));
  s.app.settle();
  EXPECT_EQ(s.app.tester.isChecked(checkbox(1)), false);
  // Box 1 belongs to place 32, so unticking it leaves 31 and 34, sent in the order of the list.
  EXPECT_EQ(s.listProduct()["pickup_location_ids"], json({31, 34}));
}

TEST(PickupLocationSelector, WithoutLocationsTheFarmAddressIsOffered) {
  struct Case {
    std::vector<json> farms;
    std::string choose;  // a farm chosen in the form, or none
    std::vector<std::string> shown;
  };
  const json hill = {{"id", 4}, {"name", "Hill Farm"}, {"location", "Zomba"}};
  const json lake = {{"id", 5}, {"name", "Lake Farm"}, {"location", ""}};
  // In turn: no farm at all, two farms with none chosen, two farms with one chosen, and a single
  // farm, which is taken without being chosen.
  const Case cases[] = {
      {{}, "", {kNoFarmHint}},
      {{hill, lake}, "", {kChooseFarmHint}},
      {{hill, lake}, "Lake Farm", {"Lake Farm", "Farm address"}},
      {{hill}, "", {"Hill Farm", "Zomba"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.farms.size());
    PickupSellerApp s;
    s.backend.farms = k.farms;
    // The only saved place is inactive, which must count as having none; otherwise the farm's
    // address would not be offered.
    s.backend.pickupLocations = {location(33, "Old depot", {{"is_active", false}})};
    s.openForm();
    if (!k.choose.empty()) {
      s.app.tester.select(byFieldLabel("Farm (Optional)"), k.choose);
      s.app.settle();
    }
    for (const auto& text : k.shown) s.app.tester.expectText(text);
    // A found farm expects two texts, its name and its address line, while a hint expects one. The
    // size of `shown` therefore tells the cases apart, and a new case has to keep to that.
    const bool tile = k.shown.size() == 2;
    EXPECT_EQ(s.app.tester.exists(byText("No pickup locations saved yet. Your farm address will be saved as a "
                                         "pickup location when you list this product.")),
              tile);
    s.app.tester.expectNoText("Old depot");
    // The found farm's tile is ticked without the seller's help.
    if (tile) {
      EXPECT_EQ(s.app.tester.isChecked(checkbox(0)), true);
    }
  }
}

TEST(PickupLocationSelector, FailedFarmAndLocationListsLeaveAFormThatStillLists) {
  PickupSellerApp s;
  // The back end still holds a farm and a place, so their absence from the form comes from the 500
  // answers and not from empty lists.
  s.backend.farms = {{{"id", 4}, {"name", "Hill Farm"}, {"location", "Zomba"}}};
  s.backend.pickupLocations = {location(31, "Gate")};
  s.app.server.onJson("GET", "/api/v1/farmers/farms", {{"detail", "Unavailable"}}, 500);
  s.app.server.onJson("GET", "/api/v1/marketplace/seller/pickup-locations", {{"detail", "Unavailable"}}, 500);
  s.openForm();
  // Neither list is offered and neither failure is shown: the listing goes up
  // without a farm or a place.
  s.app.tester.expectText(kNoFarmHint);
  s.app.tester.expectNoText("Gate");
  s.app.tester.expectNoText("Unavailable");
  const json sent = s.listProduct();
  // The keys have to be missing altogether; a null or an empty list would fail these checks.
  EXPECT_FALSE(sent.contains("farm_id"));
  EXPECT_FALSE(sent.contains("pickup_location_ids"));
}

TEST(PickupLocationsManager, ListsAddsTrimmedAndDeletes) {
  PickupSellerApp s;
  // Place 35 has no label, so its address is expected to stand in for the name.
  s.backend.pickupLocations = {location(31, "Gate"), location(33, "Old depot", {{"is_active", false}}),
                               json{{"id", 35}, {"address", "No name road"}}};
  s.openManager();
  // The inactive place is marked and cannot be deleted here; the nameless one can.
  s.app.tester.expectText("Inactive");
  s.app.tester.expectText("No name road");
  // The two buttons belong to places 31 and 35.
  EXPECT_EQ(s.app.tester.count(byTooltip("Delete")), 2);

  // A blank name or address sends nothing.
  s.app.tester.enterText(byFieldLabel("Location name"), "   ");
  s.app.tester.enterText(byFieldLabel("Address"), "Main road");
  s.app.tester.tap(byText("Add pickup location"));
  s.app.settle();
  // The address was filled in, so it is the name of three spaces, blank once trimmed, that stops
  // the request.
  EXPECT_EQ(s.app.requestsTo("POST", "/marketplace/seller/pickup-locations"), 0u);

  s.app.tester.enterText(byFieldLabel("Location name"), "  Roadside stand ");
  s.app.tester.enterText(byFieldLabel("Address"), " Main road, Zomba  ");
  s.app.tester.enterText(byFieldLabel("Instructions (optional)"), "   ");
  s.app.tester.tap(byText("Add pickup location"));
  // Opening the manager made the first GET; the second is the reload after the place was added, so
  // the new row is looked for after that.
  s.app.waitForRequests("GET", "/marketplace/seller/pickup-locations", 2);
  s.app.tester.expectText("Roadside stand");
  // The whole body is compared, so blank instructions must be left out and not sent as an empty
  // text.
  EXPECT_EQ(s.app.sent("POST", "/marketplace/seller/pickup-locations").at(0).json(),
            (json{{"label", "Roadside stand"}, {"address", "Main road, Zomba"}}));
  // A successful add clears all three fields, ready for the next place.
  for (const char* field : {"Location name", "Address", "Instructions (optional)"})
    EXPECT_EQ(s.app.tester.fieldText(byFieldLabel(field)), "") << field;

  s.app.tester.enterText(byFieldLabel("Location name"), "Shop");
  s.app.tester.enterText(byFieldLabel("Address"), "Town");
  s.app.tester.enterText(byFieldLabel("Instructions (optional)"), " Ring the bell ");
  s.app.tester.tap(byText("Add pickup location"));
  s.app.waitForRequests("POST", "/marketplace/seller/pickup-locations", 2);
  EXPECT_EQ(s.app.sent("POST", "/marketplace/seller/pickup-locations").at(1).json()["instructions"], "Ring the bell");

  // The first button is that of place 31, the first record in the list.
  s.app.tester.tap(byTooltip("Delete").first());
  s.app.waitForRequests("DELETE", "/marketplace/seller/pickup-locations/31");
  s.app.settle();
  s.app.tester.expectNoText("Gate");
}

TEST(PickupLocationsManager, AddingRunsOnceForADoubleClickAndAPressWhileItRuns) {
  PickupSellerApp s;
  s.backend.pickupLocations = {location(31, "Gate")};
  s.openManager();
  s.app.tester.enterText(byFieldLabel("Location name"), "Shop");
  s.app.tester.enterText(byFieldLabel("Address"), "Town");
  // The double click and the press during the running add are separate ways to send the same place
  // twice; together they may make only one POST.
  s.app.tester.tapTwice(byText("Add pickup location"));
  s.app.tester.tapWhileBusy(byText("Add pickup location"));
  s.app.waitForRequests("GET", "/marketplace/seller/pickup-locations", 2);
  s.app.tester.expectText("Shop");
  // Settling before the count gives a stray second POST time to arrive and be counted.
  s.app.settle();
  EXPECT_EQ(s.app.requestsTo("POST", "/marketplace/seller/pickup-locations"), 1u);
}

TEST(PickupLocationsManager, FailuresSayWhy) {
  PickupSellerApp s;
  s.backend.pickupLocations = {location(31, "Gate")};
  s.openManager();
  // One delete is set to fail. The row must stay, since the place still exists in the back end.
  s.backend.failPickupDeletes = 1;
  s.app.tester.tap(byTooltip("Delete"));
  s.app.waitFor("Pickup location is used by an open order");
  s.app.tester.expectText("Gate");

  // The back end refuses the new place: its reason alone, and the fields keep their text.
  s.app.tester.enterText(byFieldLabel("Location name"), "Shop");
  s.app.tester.enterText(byFieldLabel("Address"), "Town");
  // This answer is set after the manager has loaded and covers only the POST, so the refusal
  // concerns the new place alone.
  s.app.server.onJson("POST", "/api/v1/marketplace/seller/pickup-locations", {{"detail", "Too many locations"}}, 422);
  s.app.tester.tap(byText("Add pickup location"));
  s.app.waitFor("Too many locations");
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel("Location name")), "Shop");
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel("Address")), "Town");
}

TEST(PickupLocationsManager, AfterTheLastActiveOneIsDeletedTheFormOffersTheFarm) {
  PickupSellerApp s;
  s.backend.farms = {{{"id", 4}, {"name", "Hill Farm"}, {"location", "Zomba"}}};
  s.backend.pickupLocations = {location(31, "Gate"), location(33, "Old depot", {{"is_active", false}})};
  s.openManager();
  // Place 33 is inactive and has no delete button, so the finder can only mean Gate.
  s.app.tester.tap(byTooltip("Delete"));
  s.app.waitForRequests("DELETE", "/marketplace/seller/pickup-locations/31");
  // The form opens in the same app and must show the state after the delete: only an inactive
  // place is left, so the single farm takes over.
  s.openForm();
  s.app.tester.expectText("Hill Farm");
  s.app.tester.expectText("Zomba");
  s.app.tester.expectNoText("Gate");
}

}  // namespace
}  // namespace hub::marketplace
