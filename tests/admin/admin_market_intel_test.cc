// The market boards against the console's fake back end: the entry cards'
// texts and fall-backs, the add dialog's checks (nothing sent for a refused
// field) and its body, the delete confirmation and a tab made afresh.

#include <gtest/gtest.h>

#include "features/admin/data/board_entry.h"
#include "tests/admin/review_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::demandEntry;
using hub::admin::testing::priceEntry;
using hub::admin::testing::ReviewBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Runs both market boards through one screen object: a test seeds the backend's prices and demand,
// opens the page on the price board, and switches to the demand board when needed. The checks pair
// what the cards and dialogs show with the requests recorded under the two paths below, which
// serve for listing and adding, and with "/<id>" appended for deleting. Each board loads only when
// its tab is shown, so a test must switch tabs before it uses the demand board's add button.
constexpr const char* kPrices = "/admin/market-intelligence/price-board";
constexpr const char* kDemand = "/admin/market-intelligence/demand-board";

struct BoardsScreen {
  BoardsScreen() : backend(app) {}
  void open() {
    app.go("/admin/market-intelligence");
    app.waitForRequests("GET", kPrices);
    app.settle();
  }
  // Needs open() first, since the tab is part of the page. Waiting for the board's own request
  // keeps later checks from reading the price list.
  void showDemand() {
    app.tester.tap(byText("Demand"));
    app.waitForRequests("GET", kDemand);
    app.settle();
  }
  void openAdd(const char* label) {
    app.tester.tap(byText(label));
    app.settle();
  }

  // Built before backend, whose constructor takes it; keep this order.
  AdminApp app;
  ReviewBackend backend;
};

TEST(AdminMarketIntel, TheCardsSayWhatTheEntryHas) {
  BoardsScreen screen;
  // Entry 1 lacks its currency and region and must fall back to MWK and "All regions", which is
  // why the same price text is counted twice below.
  json noCurrency = priceEntry(1);
  noCurrency.erase("currency");
  noCurrency.erase("region");
  json badDate = priceEntry(2);
  // Not a date, so the card is expected to drop that part and end after the region: "Cat #3 ·
  // Central".
  badDate["effective_date"] = "soon";
  screen.backend.prices = {noCurrency, badDate};
  json noQuantity = demandEntry(3);
  noQuantity.erase("quantity_demanded");
  screen.backend.demand = {noQuantity, demandEntry(4)};
  screen.open();
  EXPECT_EQ(screen.app.tester.count(byText("1500 MWK / kg")), 2);
  screen.app.tester.expectText("Cat #3 \u00b7 All regions \u00b7 Mar 5, 2026");
  screen.app.tester.expectText("Cat #3 \u00b7 Central");
  screen.showDemand();
  screen.app.tester.expectText("high demand \u00b7 - kg");
  screen.app.tester.expectText("high demand \u00b7 200 kg");
  screen.app.tester.expectText("Cat #4 \u00b7 North \u00b7 Mar 5, 2026");
  // Back on prices: the tab's list is made afresh and loads again.
  screen.app.tester.tap(byText("Prices"));
  screen.app.waitForRequests("GET", kPrices, 2);
}

TEST(AdminMarketIntel, ARefusedFieldKeepsTheDialogAndSendsNothing) {
  struct Case {
    const char* tab;
    const char* field;
    const char* text;
    const char* refusal;
  };
  // The refusals cover an empty price, negative numbers, a category of 0 and "2a", which must not
  // pass as 2 on the strength of its leading digit.
  for (const Case& c : {Case{"Add price", "Price per unit", "", kBoardPriceRefused},
                        Case{"Add price", "Price per unit", "-5", kBoardPriceRefused},
                        Case{"Add price", "Category ID", "2a", kBoardCategoryRefused},
                        Case{"Add price", "Category ID", "0", kBoardCategoryRefused},
                        Case{"Add demand", "Quantity demanded (optional)", "-1", kBoardQuantityRefused}}) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.text);
    BoardsScreen screen;
    screen.open();
    const bool demand = std::string(c.tab) == "Add demand";
    if (demand) screen.showDemand();
    screen.openAdd(c.tab);
    // The category cases need a valid price, or the empty price field could be what stops the
    // save.
    if (!demand && std::string(c.field) != "Price per unit")
      screen.app.tester.enterText(byFieldLabel("Price per unit"), "1500");
    screen.app.tester.enterText(byFieldLabel(c.field), c.text);
    screen.app.tester.tap(byText("Save"));
    screen.app.settle();
    EXPECT_EQ(screen.app.tester.errorTextOf(byFieldLabel(c.field)), c.refusal);
    // The refused text stays in the field for the user to correct.
    EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel(c.field)), c.text);
    EXPECT_TRUE(screen.app.sent("POST", demand ? kDemand : kPrices).empty());
  }
}

TEST(AdminMarketIntel, AddSendsTheBoardsBodyInItsOrder) {
  BoardsScreen screen;
  screen.open();
  screen.openAdd("Add price");
  // The spaces around the price are trimmed and the text goes out as the number 1500.5. The next
  // two fields differ: a blank optional region becomes null, while an emptied unit is sent as an
  // empty string.
  screen.app.tester.enterText(byFieldLabel("Price per unit"), " 1500.50 ");
  screen.app.tester.enterText(byFieldLabel("Region (optional)"), "   ");
  screen.app.tester.enterText(byFieldLabel("Unit"), "");
  screen.app.tester.tap(byText("Save"));
  screen.app.waitFor("Entry added");
  const auto posts = screen.app.sent("POST", kPrices);
  ASSERT_EQ(posts.size(), 1u);
  // An ordered_json keeps the keys as they were sent; plain json would sort them by name and hide
  // a change of order.
  const auto body = nlohmann::ordered_json::parse(posts[0].body);
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"category_id", "unit", "region", "effective_date", "price_per_unit",
                                            "currency"}));
  // The test never touches the category, so this 1 is the dialog's initial value.
  EXPECT_EQ(body["category_id"], 1);
  EXPECT_EQ(body["unit"], "");
  EXPECT_TRUE(body["region"].is_null());
  EXPECT_EQ(body["price_per_unit"], 1500.5);
  EXPECT_EQ(body["currency"], "MWK");
  // Local wall time with milliseconds and no zone.
  const std::string date = body["effective_date"];
  // 10 characters of date, the T, 8 of time, the point and 3 digits make 23; a trailing Z or
  // offset would make it longer.
  EXPECT_EQ(date.size(), 23u) << date;
  EXPECT_EQ(date[10], 'T');
  EXPECT_EQ(date[19], '.');
  // The second list request is the reload that follows a successful add.
  screen.app.waitForRequests("GET", kPrices, 2);

  screen.showDemand();
  screen.openAdd("Add demand");
  // The choice is picked by its label "High", but the body must carry the lower-case value "high".
  screen.app.tester.select(byFieldLabel("Demand level"), "High");
  screen.app.tester.enterText(byFieldLabel("Quantity demanded (optional)"), "  ");
  screen.app.tester.tap(byText("Save"));
  screen.app.waitForRequests("POST", kDemand);
  ASSERT_EQ(screen.app.sent("POST", kDemand).size(), 1u);
  const auto demand = nlohmann::ordered_json::parse(screen.app.sent("POST", kDemand)[0].body);
  EXPECT_EQ(demand["demand_level"], "high");
  EXPECT_TRUE(demand["quantity_demanded"].is_null());
  EXPECT_EQ(demand["unit"], "kg");
}

TEST(AdminMarketIntel, DeleteAsksFirstAndReloadsWithoutAMessage) {
  BoardsScreen screen;
  screen.backend.prices = {priceEntry(8)};
  screen.open();
  screen.app.tester.tap(byTooltip("Delete entry"));
  screen.app.settle();
  screen.app.tester.expectText("Delete entry?");
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  // The path names the entry's id, so this shows that Cancel left entry 8 alone; the same path is
  // awaited after the confirmed delete.
  EXPECT_TRUE(screen.app.sent("DELETE", std::string(kPrices) + "/8").empty());
  screen.app.tester.tap(byTooltip("Delete entry"));
  screen.app.settle();
  screen.app.tester.tap(byText("Delete"));
  screen.app.waitForRequests("DELETE", std::string(kPrices) + "/8");
  screen.app.waitForText("No price entries");
  // Checked only after the reloaded list shows as empty, when the delete has run its course.
  EXPECT_FALSE(screen.app.tester.exists(byTextContaining("deleted")));
}

}  // namespace
