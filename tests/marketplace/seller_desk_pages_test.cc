// The seller hub's unsettled orders, fulfilment settings and priority
// listings against the fake back end, and the hub's tiles that open them.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "tests/marketplace/seller_hub_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::SellerHubBackend;

// Runs the seller's desk pages as a farmer and compares what they show and send with the records
// held in SellerHubBackend. Tests set the back end's fields before open(), because the pages read
// them while loading, and change them afterwards to play a recovery or an update made elsewhere.
// Waiting for a text is how a test knows that a load or a save has finished before it looks at the
// recorded requests. The back end is built after the harness because it registers its handlers on
// the harness's server.
struct SellerApp {
  testsupport::AppHarness app{"farmer"};
  SellerHubBackend backend{app};

  void open(const std::string& route, const std::string& ready) {
    app.go(route);
    app.waitFor(ready);
  }
  // Reads entry 0 of the recorded PUTs, which is the right one because the tests that call it save
  // once. Call it after the save has been answered.
  json lastPut() { return app.sent("PUT", "/marketplace/seller/fulfillment-settings").at(0).json(); }
};

// ---- unsettled orders ------------------------------------------------------------------

TEST(SellerUnsettled, EntriesReadTheirDefaultsAndOpenOnlyByAnIntegerId) {
  SellerApp s;
  // A non-empty `unsettled` is returned as it stands instead of being worked out from `orders`.
  // The first record lacks a number and a buyer, the second a status, and the third has a text for
  // an id.
  s.backend.unsettled = json::array({
      {{"id", 42}, {"total_amount", 1500}, {"status", "delivered"}},
      {{"id", 43}, {"order_number", "ORD-43"}, {"buyer_name", "Ann Phiri"}, {"total_amount", 900.5}},
      {{"id", "7/../admin"}, {"order_number", "Bad id"}},
  });
  s.open("/marketplace/seller/unsettled", "Not recorded as paid");
  s.app.waitFor("Off-platform settlement");
  for (const char* shown : {"Order #42", "1500 MWK · Buyer\ndelivered", "ORD-43", "900.5 MWK · Ann Phiri\n"})
    EXPECT_TRUE(s.app.tester.exists(byText(shown))) << shown;
  EXPECT_EQ(s.app.tester.count(byText("Not recorded")), 3);
  // The third entry's id is a text, so neither a payment nor a route may be built from it: its
  // button is disabled, and tapping the entry throws.
  EXPECT_FALSE(s.app.tester.isEnabled(byTooltip("Record payment").at(2)));
  EXPECT_THROW(s.app.tester.tap(byText("Bad id")), engine::TesterError);
  s.app.tester.tap(byText("Order #42"));
  s.app.settle();
  EXPECT_EQ(s.app.router().location(), "/marketplace/orders/42");
}

TEST(SellerUnsettled, ASavedPaymentReloadsTheListAndACancelledSheetDoesNot) {
  SellerApp s;
  // The fake lists a delivered order of this seller while the amount paid is below the total less
  // 0.01: 400 < 999.99 puts it on the page, and once 1000 is paid it drops out.
  s.backend.orders = {
      {{"id", 42}, {"seller_id", 1}, {"status", "delivered"}, {"total_amount", 1000}, {"amount_paid", 400}}};
  s.open("/marketplace/seller/unsettled", "Order #42");
  s.app.tester.tap(byTooltip("Record payment"));
  s.app.waitFor("Record payment received");
  EXPECT_EQ(s.app.tester.count(byText("Order #42")), 2);  // the card and the sheet's title
  EXPECT_TRUE(s.app.tester.exists(byText("400 of 1000 MWK received")));
  s.app.tester.tap(byText("Cancel"));
  s.app.settle();
  EXPECT_EQ(s.app.requestsTo("GET", "/marketplace/seller/unsettled-orders"), 1u);

  s.app.tester.tap(byTooltip("Record payment"));
  s.app.waitFor("Record full payment");
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("All caught up");
  // The full payment is the balance, 1000 - 400 = 600, not the order's total.
  EXPECT_EQ(s.app.sent("PUT", "/orders/42/settlement").at(0).json()["amount"], 600.0);
  EXPECT_TRUE(s.app.tester.exists(byText("Every order has settlement recorded")));
}

// A payment recorded on the order's page: the list is read again on the way
// back, and a sheet opened from a stale entry reads the order before it
// records, so the same balance is never sent twice.
TEST(SellerUnsettled, APaymentRecordedElsewhereIsNeverRecordedAgain) {
  SellerApp s;
  s.backend.orders = {
      {{"id", 42}, {"seller_id", 1}, {"status", "delivered"}, {"total_amount", 1000}, {"amount_paid", 400}}};
  s.open("/marketplace/seller/unsettled", "Order #42");
  s.app.tester.tap(byText("Order #42"));
  s.app.waitForText("Record payment received");
  s.app.tester.tap(byText("Record payment received"));
  s.app.waitFor("Record full payment");
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  // Going back by pop() rather than by opening the route anew is the point: the list must notice
  // on return that it is stale.
  s.app.router().pop();
  s.app.waitFor("All caught up");
  EXPECT_EQ(s.app.sent("PUT", "/orders/42/settlement").size(), 1u);

  // The list still shows 400 paid; meanwhile 300 more were recorded, then the rest.
  SellerApp t;
  t.backend.orders = {
      {{"id", 42}, {"seller_id", 1}, {"status", "delivered"}, {"total_amount", 1000}, {"amount_paid", 400}}};
  t.open("/marketplace/seller/unsettled", "Order #42");
  t.app.tester.tap(byTooltip("Record payment"));
  t.app.waitFor("600 MWK balance remaining · Quorvel does not process buyer payments");
  // Changed behind the open sheet, which still shows 600. Recording now reads 1000 - 700 = 300,
  // and since that differs from the amount shown, the sheet sends nothing and shows the new
  // balance for another confirmation.
  t.backend.orders[0]["amount_paid"] = 700;
  t.app.tester.tap(byText("Record full payment"));
  t.app.waitFor("The balance is now 300 MWK: check the amount and record again");
  EXPECT_TRUE(t.app.sent("PUT", "/orders/42/settlement").empty());
  EXPECT_TRUE(t.app.tester.exists(byText("300 MWK balance remaining · Quorvel does not process buyer payments")));
  t.backend.orders[0]["amount_paid"] = 1000;
  t.app.tester.tap(byText("Record full payment"));
  t.app.waitFor("This order is already paid in full");
  EXPECT_TRUE(t.app.sent("PUT", "/orders/42/settlement").empty());
  EXPECT_FALSE(t.app.tester.isEnabled(byText("Record full payment")));
}

TEST(SellerUnsettled, AFailedLoadOffersARetryWithoutTheErrorsText) {
  SellerApp s;
  s.app.server.failNext(1, 500);
  s.open("/marketplace/seller/unsettled", "Failed to load orders");
  s.backend.unsettled = json::array({{{"id", 5}, {"order_number", "ORD-5"}}});
  s.app.tester.tap(byText("Try Again"));
  s.app.waitFor("ORD-5");
}

// ---- fulfilment settings ---------------------------------------------------------------

constexpr const char* kPaymentField = "Shown to buyers at checkout";

TEST(FulfillmentSettings, TheFormStartsFromTheRecordWithItsDefaults) {
  struct Case {
    json answer;
    std::string payment;
    int windows;
  };
  // A missing or null payment text gets the default, while an empty one stays empty; a number is
  // written out as text. Windows that are not a list count as none, and a record without a label
  // still counts as a window.
  const Case cases[] = {
      {json::object(), "Cash, Mobile money", 0},
      {{{"payment_methods_text", nullptr}, {"pickup_windows", nullptr}}, "Cash, Mobile money", 0},
      {{{"payment_methods_text", ""}, {"pickup_windows", json::object()}}, "", 0},
      {{{"payment_methods_text", 5}, {"pickup_windows", json::array({json::object(), {{"label", "Noon"}}})}}, "5", 2},
  };
  for (const auto& c : cases) {
    SellerApp s;
    s.backend.settings = c.answer;
    s.open("/marketplace/seller/settings", "Save settings");
    EXPECT_EQ(s.app.tester.fieldText(byFieldLabel(kPaymentField)), c.payment) << c.answer;
    EXPECT_EQ(s.app.tester.count(byTooltip("Remove pickup window")), c.windows) << c.answer;
  }
}

TEST(FulfillmentSettings, SavesTrimmedTextsWithEmptyOnesAsTheBackEndKeepsThem) {
  SellerApp s;
  s.backend.settings = {
      {"payment_methods_text", "Cash"},
      {"delivery_fee_text", "MWK 2,000 in town"},
      {"instructions", "Call first"},
      {"pickup_windows",
       json::array({{{"label", "Morning"}, {"start", "2026-12-14T08:00"}, {"end", "2026-12-14T10:00"}}})}};
  s.backend.pickupLocations = {{{"id", 31}, {"label", "Farm gate"}, {"address", "Chileka road"}}};
  s.open("/marketplace/seller/settings", "Save settings");
  for (const char* shown :
       {"Off-platform payments", "Pickup locations", "Farm gate", "Morning", "2026-12-14T08:00 – 2026-12-14T10:00"})
    EXPECT_TRUE(s.app.tester.exists(byText(shown))) << shown;
  // Blank input is trimmed to nothing, but it is saved in two ways: the payment text as an empty
  // string, because null would load again as the default Cash, Mobile money, and the other two
  // texts as null.
  s.app.tester.enterText(byFieldLabel(kPaymentField), "  ");
  s.app.tester.enterText(byFieldLabel("Delivery fee / pickup info"), " ");
  s.app.tester.enterText(byFieldLabel("Instructions for buyers"), "");
  s.app.tester.tap(byText("Save settings"));
  s.app.waitFor("Settings saved");
  EXPECT_EQ(
      s.lastPut(),
      json({{"payment_methods_text", ""},
            {"delivery_fee_text", nullptr},
            {"instructions", nullptr},
            {"pickup_windows",
             json::array({{{"label", "Morning"}, {"start", "2026-12-14T08:00"}, {"end", "2026-12-14T10:00"}}})}}));
}

TEST(FulfillmentSettings, PickupWindowsChangeOnTheServerOnlyWithASave) {
  SellerApp s;
  s.backend.settings = {{"pickup_windows", json::array({{{"label", "Morning"}, {"start", "8"}, {"end", "10"}}})}};
  s.open("/marketplace/seller/settings", "Morning");
  // Without a label nothing is added and the typed times stay.
  s.app.tester.enterText(byFieldLabel("Start (ISO datetime)"), "2026-12-14T16:00");
  s.app.tester.enterText(byFieldLabel("End (ISO datetime)"), "2026-12-14T18:00");
  s.app.tester.tap(byText("Add pickup window"));
  s.app.settle();
  EXPECT_EQ(s.app.tester.count(byTooltip("Remove pickup window")), 1);
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel("Start (ISO datetime)")), "2026-12-14T16:00");
  // A label alone adds a window with empty times, and the fields are cleared.
  s.app.tester.enterText(byFieldLabel("Start (ISO datetime)"), "");
  s.app.tester.enterText(byFieldLabel("End (ISO datetime)"), " ");
  s.app.tester.enterText(byFieldLabel("Label"), " Evening ");
  s.app.tester.tap(byText("Add pickup window"));
  s.app.settle();
  EXPECT_TRUE(s.app.tester.exists(byText("Evening")));
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel("Label")), "");
  // The new window was appended, so the first button belongs to Morning.
  s.app.tester.tap(byTooltip("Remove pickup window").first());
  s.app.settle();
  EXPECT_FALSE(s.app.tester.exists(byText("Morning")));
  // One window was added and one removed, yet both changes live only in the form until Save
  // settings sends the resulting list.
  EXPECT_EQ(s.app.requestsTo("PUT", "/marketplace/seller/fulfillment-settings"), 0u);
  s.app.tester.tap(byText("Save settings"));
  s.app.waitFor("Settings saved");
  EXPECT_EQ(s.lastPut()["pickup_windows"], json::array({{{"label", "Evening"}, {"start", ""}, {"end", ""}}}));
}

TEST(FulfillmentSettings, AFailedLoadOffersRetryAndNeverSavesAnEmptyForm) {
  struct Case {
    std::function<void(SellerApp&)> breakIt;
    std::string shown;
  };
  // The first case is a refused read, the second a successful answer whose pickup_windows holds a
  // text where a record is expected; both must end in the error view.
  const Case cases[] = {
      {[](SellerApp& s) { s.backend.settingsFail = true; }, "Settings unavailable"},
      {[](SellerApp& s) {
         s.backend.settings = {{"pickup_windows", json::array({"Morning"})}};
       },
       "A pickup window is not a record"},
  };
  for (const auto& c : cases) {
    SellerApp s;
    c.breakIt(s);
    s.open("/marketplace/seller/settings", c.shown);
    // Without the button, a form that holds no loaded record cannot overwrite the stored settings.
    EXPECT_FALSE(s.app.tester.exists(byText("Save settings")));
    s.backend.settingsFail = false;
    s.backend.settings = {{"payment_methods_text", "Airtel Money"}};
    s.app.tester.tap(byText("Retry"));
    s.app.waitFor("Save settings");
    EXPECT_EQ(s.app.tester.fieldText(byFieldLabel(kPaymentField)), "Airtel Money");
    EXPECT_EQ(s.app.requestsTo("PUT", "/marketplace/seller/fulfillment-settings"), 0u);
  }
}

TEST(FulfillmentSettings, AFailedSaveKeepsWhatWasTyped) {
  SellerApp s;
  s.open("/marketplace/seller/settings", "Save settings");
  s.app.tester.enterText(byFieldLabel(kPaymentField), "Bank transfer");
  // Registered after the page has loaded and after the back end's own PUT handler, which it must
  // override for the 409 to reach the form.
  s.app.server.onJson("PUT", "/api/v1/marketplace/seller/fulfillment-settings", {{"detail", "Settings are locked"}},
                      409);
  s.app.tester.tap(byText("Save settings"));
  s.app.waitFor("Settings are locked");
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel(kPaymentField)), "Bank transfer");
  EXPECT_TRUE(s.app.tester.isEnabled(byText("Save settings")));
}

// ---- priority listings -----------------------------------------------------------------

json product(std::int64_t id, std::string name, json extra = json::object()) {
  json p = {{"id", id}, {"name", std::move(name)}, {"farmer_id", 1}, {"status", "active"}};
  // Keys in `extra` replace the defaults above, so a status of inactive turns the otherwise active
  // product inactive.
  p.update(extra);
  return p;
}

TEST(PriorityListings, WithoutBoostsOrProductsEachSectionSaysSo) {
  SellerApp s;
  s.backend.products = {product(3, "Sold out", {{"status", "inactive"}})};
  s.open("/marketplace/seller/priority-listings", "Boost visibility");
  EXPECT_TRUE(s.app.tester.exists(byText("No active boosts. Boost an active product below.")));
  EXPECT_TRUE(s.app.tester.exists(byText("List an active product before you can boost it.")));
  // The choice is made by the query: the page asks for the seller's own active products, up to 50
  // of them.
  const auto asked = s.app.sent("GET", "/marketplace/products").at(0);
  EXPECT_EQ(asked.queryParam("farmer_id"), "me");
  EXPECT_EQ(asked.queryParam("status"), "active");
  EXPECT_EQ(asked.queryParam("page_size"), "50");
}

TEST(PriorityListings, BoostsAndProductsReadAsTheBackEndSendsThem) {
  // Blantyre is two hours ahead of UTC, so 13:05Z must read 3:05 PM; without a fixed zone the text
  // would depend on the machine.
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  SellerApp s;
  // The second boost has no name and a date that cannot be parsed, so the id stands in for the
  // name and the date's text is shown as sent. The third has neither date nor source, which leaves
  // Your boost and an empty end.
  s.backend.boosts = {
      {"active_boosts",
       json::array({
           {{"product_name", "Tray of eggs"}, {"featured_until", "2026-12-14T13:05:00Z"}, {"source", "daily_spin"}},
           {{"product_id", 9}, {"featured_until", "next week"}, {"source", "admin"}},
           {{"product_name", "Layers"}},
       })}};
  // Three rows with different gaps: a full product, one without an id, and a featured one without
  // a name or an end date, which reads Product and Featured · active.
  s.backend.productsAnswer =
      json{{"items",
            json::array({{{"id", 5}, {"name", "Tray of eggs"}, {"is_featured", true}, {"featured_until", "2026-12-21"}},
                         {{"name", "Without id"}},
                         {{"id", 6}, {"is_featured", true}}})}};
  s.open("/marketplace/seller/priority-listings", "Boost visibility");
  for (const char* shown :
       {"Daily spin reward · until Dec 14, 2026 3:05 PM", "Product #9", "Admin grant · until next week",
        "Your boost · until ", "Featured · 2026-12-21", "Not boosted", "Product", "Featured · active"})
    EXPECT_TRUE(s.app.tester.exists(byText(shown))) << shown;
  // Both featured rows offer Extend. The remaining one has Boost, disabled because without an id
  // there is no product to post it for.
  EXPECT_EQ(s.app.tester.count(byText("Extend")), 2);
  EXPECT_FALSE(s.app.tester.isEnabled(byText("Boost")));
}

TEST(PriorityListings, ABoostSaysSoAndReloads) {
  struct Case {
    json answer;
    std::string said;
  };
  const Case cases[] = {{json::object(), "Listing boosted"},
                        {{{"message", "Featured for 7 days"}}, "Featured for 7 days"}};
  for (const auto& c : cases) {
    SellerApp s;
    s.backend.products = {product(6, "Layers")};
    s.backend.boostAnswer = c.answer;
    s.open("/marketplace/seller/priority-listings", "Not boosted");
    s.app.tester.tap(byText("Boost"));
    s.app.waitFor(c.said);
    // The button turns into Extend after the reload, because the fake marks the product as
    // featured when it accepts the boost.
    s.app.waitFor("Extend");
    EXPECT_EQ(s.app.sent("POST", "/marketplace/seller/products/6/boost").at(0).json(), json::object());
    EXPECT_TRUE(s.app.tester.exists(byTextContaining("Your boost · until ")));
    EXPECT_EQ(s.app.requestsTo("GET", "/marketplace/seller/listing-boosts"), 2u);
  }
}

// Each product's button is busy while its own boost runs, also across the
// reload another product's boost makes; two clicks in one frame boost once.
TEST(PriorityListings, EachProductsBoostRunsOnceAndHoldsOnlyItsOwnButton) {
  SellerApp s;
  s.backend.products = {product(6, "Layers"), product(7, "Broilers")};
  // The fake features product 6 at once and holds back only the answer, so a reload can show it as
  // featured while its request is still running.
  s.backend.heldBoost = "6";
  s.open("/marketplace/seller/priority-listings", "Not boosted");
  ASSERT_EQ(s.app.tester.count(byText("Boost")), 2);
  s.app.tester.tapTwice(byText("Boost").at(0));
  s.app.tester.tapWhileBusy(byText("Boost").at(0));
  EXPECT_FALSE(s.app.tester.isBusy(byText("Boost").at(1)));
  s.app.tester.tap(byText("Boost").at(1));
  // Broilers' boost answered and the list reloaded (the back end has both
  // featured by now): new rows, and still only Layers' button is busy.
  s.app.waitUntil([&] { return s.app.tester.count(byText("Extend")) == 2; });
  EXPECT_TRUE(s.app.tester.isBusy(byText("Extend").at(0)));
  EXPECT_FALSE(s.app.tester.isBusy(byText("Extend").at(1)));
  s.app.tester.tapWhileBusy(byText("Extend").at(0));
  s.backend.heldBoost.reset();
  // Three reads: the first load, the reload after Broilers' boost and the one after Layers'
  // released answer.
  s.app.waitForRequests("GET", "/marketplace/seller/listing-boosts", 3);
  s.app.settle();
  EXPECT_FALSE(s.app.tester.isBusy(byText("Extend").at(0)));
  // Layers' button took four taps in all, before and after its text changed, and a single boost
  // went out.
  EXPECT_EQ(s.app.requestsTo("POST", "/marketplace/seller/products/6/boost"), 1u);
  EXPECT_EQ(s.app.requestsTo("POST", "/marketplace/seller/products/7/boost"), 1u);
}

TEST(PriorityListings, ARefusedBoostSaysWhyAndDoesNotReload) {
  SellerApp s;
  s.backend.products = {product(6, "Layers")};
  s.backend.boostFailure = "You have used this week's boosts";
  s.open("/marketplace/seller/priority-listings", "Not boosted");
  s.app.tester.tap(byText("Boost"));
  s.app.waitFor("You have used this week's boosts");
  EXPECT_EQ(s.app.requestsTo("GET", "/marketplace/seller/listing-boosts"), 1u);
  EXPECT_TRUE(s.app.tester.isEnabled(byText("Boost")));
}

TEST(PriorityListings, AFailedLoadShowsTheErrorWithARetry) {
  SellerApp s;
  // A readable answer of the wrong shape: items is an object where a list is expected, and this
  // must count as a failed load rather than as no products.
  s.backend.productsAnswer = json{{"items", json::object()}};
  s.open("/marketplace/seller/priority-listings", "Try Again");
  EXPECT_FALSE(s.app.tester.exists(byText("Boost visibility")));
  s.backend.productsAnswer.reset();
  s.app.tester.tap(byText("Try Again"));
  s.app.waitFor("Boost visibility");
  // A refresh that fails is treated like a failed first load: the page offers the retry again.
  s.app.server.failNext(1, 500);
  s.app.tester.tap(byTooltip("Refresh"));
  s.app.waitFor("Try Again");
}

// ---- the hub's tiles -------------------------------------------------------------------

TEST(SellerHubTiles, OpenTheirPages) {
  // Beside each tile stands a text that its page shows while the back end holds no records.
  const std::pair<const char*, const char*> tiles[] = {
      {"Unsettled orders", "All caught up"},
      {"Fulfillment & payment methods", "Save settings"},
      {"Today's run sheet", "Nothing scheduled"},
      {"Priority listings", "Boost visibility"},
  };
  SellerApp s;
  for (const auto& [tile, shown] : tiles) {
    s.open("/marketplace/seller", "At a glance");
    // A tile outside the visible part of the hub has to be scrolled into view before it can be
    // tapped.
    s.app.tester.scrollUntilVisible(byText(tile), engine::byKind(engine::PrimitiveKind::Scroll).first());
    s.app.tester.tap(byText(tile));
    s.app.waitFor(shown);
  }
}

}  // namespace
}  // namespace hub::marketplace
