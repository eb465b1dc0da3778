// The standing orders page and its sheets against the engagement back end.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/intl/date_time.h"
#include "tests/engagement/engagement_fixture.h"
#include "tests/support/time_zone_scope.h"

namespace hub::engagement {
namespace {

using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::byTooltip;
using engine::PrimitiveKind;
using nlohmann::json;
using testing::EngagementBackend;

// The back-end path as requestsTo, sent, fail and heal take it. The server's own hooks, on and
// loseAnswers, are given the same path with /api/v1 in front. The page's route happens to be
// spelled the same, but the tests write that one out.
constexpr const char* kOrders = "/engagement/standing-orders";

// The id goes into the product name, so order(2, "paused") is the card "Eggs 2" and can be found
// by its text. Everything else but the status and as_farmer is the same for each order, and the
// tests count on it: the line below the title is identical on each card.
json order(int id, const char* status, bool asFarmer = false) {
  return {{"id", id},
          {"product_name", "Eggs " + std::to_string(id)},
          {"quantity", 2},
          {"unit", "trays"},
          {"frequency", "weekly"},
          {"next_delivery_date", "2026-12-24"},
          {"status", status},
          {"notes", "Gate code 12"},
          {"as_farmer", asFarmer}};
}

// The button is found by its tooltip and the sheet by its title, which are the same words. A
// tooltip does not count as text, so other tests can take the absence of this text as proof that
// the sheet has closed. The callers wait for the page's list first.
void openCreateSheet(testsupport::AppHarness& app) {
  app.tester.tap(byTooltip("New standing order"));
  app.waitFor("New standing order");
}

// The role picks the view: a farmer asks for the orders on the own farm, while a farm employee
// gets the same words and the same query as a customer. The Farmer ID field belongs to the buying
// view alone, because a farmer's create sends the account's own id.
TEST(StandingOrdersPage, EachViewLoadsItsListAndWords) {
  struct Case {
    const char* role;
    bool asFarmer;
    const char* empty;
  };
  for (const Case& c : {Case{"farmer", true, "Customers can subscribe to regular deliveries from your farm"},
                        Case{"farm_employee", false, "Set up a recurring order for products you buy often"},
                        Case{"customer", false, "Set up a recurring order for products you buy often"}}) {
    SCOPED_TRACE(c.role);
    testsupport::AppHarness app(c.role);
    EngagementBackend backend(app);
    app.go("/engagement/standing-orders");
    app.waitFor(c.empty);
    const auto sent = app.sent("GET", kOrders);
    // Asserted rather than expected, since the next line indexes the first request. It also pins
    // that opening the page loads the list once.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryParam("as_farmer"), c.asFarmer ? "true" : "false");
    openCreateSheet(app);
    EXPECT_EQ(app.tester.exists(byFieldLabel("Farmer ID")), !c.asFarmer);
  }
}

TEST(StandingOrdersPage, TheCardsAndTheSheetShowTheOrderAndOnlyItsActions) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.standingOrders = json::array({order(1, "active"), order(2, "paused"), order(3, "cancelled")});
  app.go("/engagement/standing-orders");
  app.waitFor("Eggs 1");
  app.tester.expectText("Recurring deliveries");
  app.tester.expectText("Quorvel reminds you when it is time to place your next order.");
  // The three orders differ in title and status but share quantity, unit, frequency and date, so
  // the same line must be on screen three times, a cancelled order's card included.
  EXPECT_EQ(app.tester.count(byText("2 trays · weekly\nNext: 2026-12-24")), 3);
  struct Case {
    const char* title;
    bool pause;
    bool cancel;
  };
  // The status decides the actions: an active order offers both, a paused one can still be
  // cancelled, and a cancelled one offers neither.
  for (const Case& c : {Case{"Eggs 1", true, true}, Case{"Eggs 2", false, true}, Case{"Eggs 3", false, false}}) {
    SCOPED_TRACE(c.title);
    app.tester.tap(byText(c.title));
    // "Next delivery" is the sheet's wording, while the cards say "Next:" and the date, so this
    // wait cannot be met by the list behind the sheet.
    app.waitFor("Next delivery");
    app.tester.expectText("Gate code 12");
    EXPECT_EQ(app.tester.exists(byText("Pause")), c.pause);
    EXPECT_EQ(app.tester.exists(byText("Cancel subscription")), c.cancel);
    // The sheet has to be closed before the next round, which taps another card on the page below
    // and looks for buttons that an open sheet could still be showing.
    app.tester.back();
    app.settle();
  }
}

TEST(StandingOrdersPage, CancellingAsksFirstAndPauseClosesAndReloads) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.standingOrders = json::array({order(1, "active")});
  app.go("/engagement/standing-orders");
  app.waitFor("Eggs 1");
  app.tester.tap(byText("Eggs 1"));
  app.waitFor("Cancel subscription");
  app.tester.tap(byText("Cancel subscription"));
  app.waitFor("Cancel this standing order?");
  app.tester.tap(byText("Keep"));
  app.settle();
  // "Keep" answers the question with no, so nothing may have been sent yet. The same button is
  // then tapped again to show that the sheet still works after a refusal.
  EXPECT_EQ(app.requestsTo("POST", "/engagement/standing-orders/1/cancel"), 0u);
  app.tester.expectText("Cancel subscription");  // the sheet stays
  app.tester.tap(byText("Cancel subscription"));
  // The question has its own confirming label, "Cancel order", so the tap below cannot hit the
  // sheet's "Cancel subscription" by mistake.
  app.waitFor("Cancel order");
  app.tester.tap(byText("Cancel order"));
  app.waitFor("cancelled");
  EXPECT_EQ(app.requestsTo("POST", "/engagement/standing-orders/1/cancel"), 1u);
  app.tester.expectNoText("Cancel subscription");
  // One request is the first load and the other the reload after the cancel. The status
  // "cancelled" on screen therefore goes with a fresh list.
  EXPECT_EQ(app.requestsTo("GET", kOrders), 2u);
}

TEST(StandingOrdersPage, AFailedPauseOrCancelSaysSoAndKeepsTheSheet) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.standingOrders = json::array({order(1, "active")});
  backend.fail("POST", "/engagement/standing-orders/1/pause");
  backend.fail("POST", "/engagement/standing-orders/1/cancel");
  app.go("/engagement/standing-orders");
  app.waitFor("Eggs 1");
  app.tester.tap(byText("Eggs 1"));
  app.waitFor("Pause");
  // Two taps in a row must give one POST: the count below would be 2 if the button took a second
  // tap while the first was being handled.
  app.tester.tapTwice(byText("Pause"));
  app.waitFor("Error: Server error");
  EXPECT_EQ(app.requestsTo("POST", "/engagement/standing-orders/1/pause"), 1u);
  app.tester.expectText("Next delivery");
  app.tester.tap(byText("Cancel subscription"));
  app.waitFor("Cancel order");
  app.tester.tap(byText("Cancel order"));
  // This waits for the request and not for the error text, because the failed pause has shown the
  // same text before and it would prove nothing about the cancel.
  app.waitForRequests("POST", "/engagement/standing-orders/1/cancel");
  app.tester.expectText("Next delivery");
  // Still the first load alone: a failed action does not reload the list.
  EXPECT_EQ(app.requestsTo("GET", kOrders), 1u);
}

TEST(StandingOrdersPage, AFarmerPostsTheOwnIdAndTheTypedValues) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  app.go("/engagement/standing-orders");
  app.waitFor("No recurring orders yet");
  openCreateSheet(app);
  // An empty product name sends nothing; a quantity not above 0 is refused.
  app.tester.tap(byText("Create standing order").last());
  app.settle();
  // The blanks matter here. The name is trimmed to "Layer mash", a unit of nothing but blanks is
  // sent as "unit", and notes of nothing but blanks are left out of the body altogether.
  app.tester.enterText(byFieldLabel("Product name"), "  Layer mash ");
  app.tester.enterText(byFieldLabel("Unit"), "  ");
  app.tester.enterText(byFieldLabel("Notes (optional)"), "   ");
  // Text that is no number, zero, a negative number and an empty field all end in the same
  // message. The button is tapped for each, since the check runs on sending.
  for (const char* typed : {"x", "0", "-1", ""}) {
    app.tester.enterText(byFieldLabel("Quantity"), typed);
    app.tester.tap(byText("Create standing order").last());
    app.settle();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Quantity")), "Enter a quantity above 0") << typed;
  }
  // Covers both refusals at once: the tap with the empty product name and the four bad quantities
  // have sent nothing.
  EXPECT_EQ(app.requestsTo("POST", kOrders), 0u);
  app.tester.enterText(byFieldLabel("Quantity"), "3");
  app.tester.select(byKind(PrimitiveKind::Dropdown), "Every 2 weeks");
  // The double tap must create one order, which the assertion on the size of sent checks further
  // down.
  app.tester.tapTwice(byText("Create standing order").last());
  app.waitForRequests("POST", kOrders);
  // The second GET is the reload after the create. Waiting for it lets the sheet's closing be
  // checked at the end.
  app.waitForRequests("GET", kOrders, 2);
  const auto sent = app.sent("POST", kOrders);
  ASSERT_EQ(sent.size(), 1u);
  const json body = json::parse(sent[0].body);
  // The farmer typed no id, as the sheet has no such field in this view; it comes from the
  // signed-in account.
  EXPECT_EQ(body["farmer_id"], 1);
  EXPECT_EQ(body["product_name"], "Layer mash");
  // Compared as text because the JSON library holds 3 and 3.0 to be equal. The dump shows that the
  // quantity goes out as a decimal number even when a whole one was typed.
  EXPECT_EQ(body["quantity"].dump(), "3.0");
  EXPECT_EQ(body["unit"], "unit");
  EXPECT_EQ(body["frequency"], "biweekly");
  EXPECT_FALSE(body.contains("notes"));
  std::vector<std::string> keys;
  // The plain json type sorts its keys, so the order in which they were sent would be lost.
  // Parsing the same body as ordered_json keeps it, and the list below pins it.
  const auto ordered = nlohmann::ordered_json::parse(sent[0].body);
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"farmer_id", "product_name", "quantity", "unit", "frequency",
                                            "next_delivery_date"}));
  app.tester.expectNoText("New standing order");
}

TEST(StandingOrdersPage, ACustomersFarmerIdIsCheckedAndAFailedCreateKeepsTheSheet) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  app.go("/engagement/standing-orders");
  app.waitFor("No recurring orders yet");
  openCreateSheet(app);
  app.tester.enterText(byFieldLabel("Farmer ID"), "x1");
  app.tester.enterText(byFieldLabel("Product name"), "Eggs");
  app.tester.enterText(byFieldLabel("Notes (optional)"), " Leave at the gate ");
  app.tester.tap(byText("Create standing order").last());
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Farmer ID")), "Enter a valid farmer ID");
  // The parse failure has to reach the user as the field's own message and not as the text of an
  // exception.
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("Exception")));
  EXPECT_EQ(app.requestsTo("POST", kOrders), 0u);
  app.tester.enterText(byFieldLabel("Farmer ID"), "8");
  // From here the server refuses the create. The sheet must stay open with the typed values in it
  // and the list must not be loaded again, so the retry below needs no typing.
  backend.fail("POST", kOrders, 422);
  app.tester.tap(byText("Create standing order").last());
  app.waitFor("Error: Server error");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Product name")), "Eggs");
  EXPECT_EQ(app.requestsTo("GET", kOrders), 1u);
  backend.heal("POST", kOrders);
  app.tester.tap(byText("Create standing order").last());
  app.waitForRequests("GET", kOrders, 2);
  // The refused create went out before this one, so the latest POST is the one to read.
  const json body = json::parse(app.sent("POST", kOrders).back().body);
  EXPECT_EQ(body["farmer_id"], 8);
  // Quantity, unit and frequency were never touched, so these are the sheet's starting values: 1,
  // kg and weekly. An untouched unit is "kg", whereas one that was blanked out is sent as "unit",
  // as the farmer's test shows.
  EXPECT_EQ(body["quantity"].dump(), "1.0");
  EXPECT_EQ(body["unit"], "kg");
  EXPECT_EQ(body["frequency"], "weekly");
  EXPECT_EQ(body["notes"], "Leave at the gate");
}

TEST(StandingOrdersPage, TheNextDeliveryIsSevenCalendarDaysAheadInTheLocalZone) {
  // Clocks in this zone go forward on 8 March 2026, so one of the next seven days has 23 hours.
  // From 2 March 23:30, adding 7 times 24 hours would land on 10 March 00:30, while counting
  // calendar days gives 9 March. The late hour is what makes the two differ.
  testsupport::TimeZoneScope zone("America/New_York");
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  app.go("/engagement/standing-orders");
  app.waitFor("No recurring orders yet");
  // The sheet reads the day when it opens.
  const auto moment = platform::DateTime::local(2026, 3, 2, 23, 30);
  app.tester.clock().setNow(engine::TimePoint(engine::Millis(moment.millisecondsSinceEpoch())));
  openCreateSheet(app);
  app.tester.expectText("Mar 9, 2026");
  app.tester.tap(byText("Next delivery"));
  app.settle();
  const auto& picker = app.tester.primitive(byKind(PrimitiveKind::DatePicker).last()).props<engine::DatePickerProps>();
  // The picker runs from today to the same date a year on, so a delivery cannot be put in the
  // past.
  EXPECT_EQ(picker.first, (engine::CalendarDate{2026, 3, 2}));
  EXPECT_EQ(picker.last, (engine::CalendarDate{2027, 3, 2}));
  // The last "Cancel" is the picker's, which lies on top. Leaving it this way must keep the
  // proposed date, which the POST at the end then carries.
  app.tester.tap(byText("Cancel").last());
  app.settle();
  app.tester.enterText(byFieldLabel("Product name"), "Eggs");
  app.tester.tap(byText("Create standing order").last());
  app.waitForRequests("POST", kOrders);
  EXPECT_EQ(json::parse(app.sent("POST", kOrders)[0].body)["next_delivery_date"], "2026-03-09");
}

TEST(StandingOrdersPage, AFailedListShowsTryAgain) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.fail("GET", kOrders);
  app.go("/engagement/standing-orders");
  app.waitFor("Try Again");
  // The route is healed before the tap, so the empty list can appear only if "Try Again" really
  // asks the server once more.
  backend.heal("GET", kOrders);
  app.tester.tap(byText("Try Again"));
  app.waitFor("No recurring orders yet");
}

}  // namespace
}  // namespace hub::engagement

namespace hub::engagement {
namespace {

// A create whose answer was lost is looked up in the view's list before
// anything goes again: the server holds one order or one group buy.
TEST(EngagementCreates, ALostAnswerIsLookedUpNotPostedAgain) {
  {
    testsupport::AppHarness app("customer");
    EngagementBackend backend(app);
    app.go("/engagement/standing-orders");
    app.waitFor("No recurring orders yet");
    openCreateSheet(app);
    app.tester.enterText(byFieldLabel("Farmer ID"), "8");
    app.tester.enterText(byFieldLabel("Product name"), "Eggs");
    // The server handles the POST and stores the order, but the answer never arrives. From the
    // app's side this cannot be told from a create that failed.
    app.server.loseAnswers("POST", "/api/v1/engagement/standing-orders");
    app.tester.tap(byText("Create standing order").last());
    // Nothing is tapped after the create: the sheet closes by itself once the order has been found
    // in the list.
    app.waitUntil([&] { return !app.tester.exists(byText("New standing order")); });
    app.waitFor("Eggs");
    EXPECT_EQ(app.requestsTo("POST", kOrders), 1u);
    EXPECT_EQ(backend.standingOrders.size(), 1u);
    const auto lookups = app.sent("GET", kOrders);
    // The first GET is the page's load and the second the lookup. More may follow, hence the lower
    // bound. The lookup has to ask for the same view as the page, or it would search the wrong
    // list.
    ASSERT_GE(lookups.size(), 2u);
    EXPECT_EQ(lookups[1].queryParam("as_farmer"), "false");
  }
  {
    // The same rule for a farmer's group buy: one POST, one stored record, and the sheet gone
    // without another tap.
    testsupport::AppHarness app("farmer");
    EngagementBackend backend(app);
    app.go("/engagement/group-buys");
    app.waitFor("No group buys");
    app.tester.tap(byTooltip("Create group buy"));
    app.waitFor("Create group buy");
    app.tester.enterText(byFieldLabel("Title"), "Layer mash");
    app.tester.enterText(byFieldLabel("Target quantity"), "10");
    app.server.loseAnswers("POST", "/api/v1/engagement/group-buys");
    app.tester.tap(byText("Create"));
    app.waitUntil([&] { return !app.tester.exists(byText("Create group buy")); });
    app.waitFor("Layer mash");
    EXPECT_EQ(app.requestsTo("POST", "/engagement/group-buys"), 1u);
    EXPECT_EQ(backend.groupBuys.size(), 1u);
  }
}

// The notice that a lookup runs is shown only while its page is: leaving
// the page while the create is out shows nothing afterwards.
TEST(EngagementCreates, ALookupAfterThePageHasGoneShowsNothing) {
  // The attempts on record are this test's own.
  testsupport::AppHarness app("customer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  EngagementBackend backend(app);
  app.go("/engagement/standing-orders");
  app.waitFor("No recurring orders yet");
  openCreateSheet(app);
  app.tester.enterText(byFieldLabel("Farmer ID"), "8");
  app.tester.enterText(byFieldLabel("Product name"), "Broilers");
  // The order is stored, and its answer lost once the page has gone.
  std::atomic<bool> gone{false};
  // This handler stores the order with an id of its own, so that the later lookup can find it. It
  // then holds the answer until the flag is set and drops it.
  app.server.on("POST", "/api/v1/engagement/standing-orders", [&](const testsupport::RecordedRequest& r) {
    json stored = r.json();
    stored["id"] = backend.nextId++;
    backend.standingOrders.push_back(stored);
    testsupport::Reply lost;
    lost.heldUntil = [&] { return gone.load(); };
    lost.drop = true;
    return lost;
  });
  app.tester.tap(byText("Create standing order").last());
  // The create must have reached the server before the page is left, otherwise there would be no
  // lost answer to look up.
  app.waitForRequests("POST", kOrders, 1);
  app.go("/engagement/achievements");
  // Set only after the move to another page. The other way round, the answer could be lost while
  // the page was still there and the notice would be right to show.
  gone = true;
  app.waitForRequests("GET", kOrders, 2);  // the lookup ran after the page had gone
  app.tester.expectNoText("This may already have been saved — checking…");
}

}  // namespace
}  // namespace hub::engagement
