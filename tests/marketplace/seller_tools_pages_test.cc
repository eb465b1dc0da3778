// The buyer demand post, the demand and price boards and sell assist against
// the fake back end.

#include <gtest/gtest.h>

#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "features/market_intelligence/data/market_intelligence_service.h"
#include "platform/intl/date_format.h"
#include "tests/marketplace/seller_tools_backend.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::SellerToolsBackend;

// Drives the demand post, the demand and price boards and the sell-assist page against a fake back
// end, with a fresh app for each case. A test fills the fake's data, goes to a route, waits for
// text, acts as a user would, and then checks the screen, the recorded requests or the entries the
// fake has kept. The app is declared before the back end, which registers its routes on the app's
// server, and both get the same role so that the pages and the fake agree on who is signed in.
struct SellerToolsApp {
  explicit SellerToolsApp(const std::string& role = "farmer") : app(role), backend(app, role) {}
  testsupport::AppHarness app;
  SellerToolsBackend backend;

  // Call it after waiting for the request. When none was sent it records a failure and returns an
  // empty request, so the test carries on instead of calling back() on an empty list.
  testsupport::RecordedRequest last(const std::string& method, const std::string& path) {
    auto sent = app.sent(method, path);
    EXPECT_FALSE(sent.empty()) << method << ' ' << path;
    return sent.empty() ? testsupport::RecordedRequest{} : sent.back();
  }
  // Reads the style of the first match. A text without a colour of its own gives 0, which equals
  // none of the opaque colours the tests expect.
  engine::Color textColour(const std::string& text) {
    return app.tester.primitive(byText(text).first()).props<engine::TextProps>().style.color.value_or(0);
  }
};

// Ids start at 1 in each call, so two batches in one test share ids. That does no harm to the
// tests using it, which go by the number of entries and their level.
json demandEntries(int count, const std::string& level = "high") {
  json entries = json::array();
  for (int i = 0; i < count; ++i) entries.push_back({{"id", i + 1}, {"demand_level", level}, {"region", "Dedza"}});
  return entries;
}

// ---- buyer demand post --------------------------------------------------------

TEST(BuyerDemandPost, SendsTheFormAndRefusesAQuantityThatIsNoNumberAboveZero) {
  // A null quantity leaves the field as the form opens it; an empty "sent" means the form must
  // refuse the input.
  struct Case {
    const char* quantity;
    std::optional<double> sent;
  };
  // The untouched form sends its default of 1, and " 3 " loses its blanks and goes out as 3.
  // Letters, an empty field, zero and a negative number are all refused with one message.
  const Case cases[] = {{nullptr, 1.0},     {"2.5", 2.5},        {" 3 ", 3.0},        {"abc", std::nullopt},
                        {"", std::nullopt}, {"0", std::nullopt}, {"-2", std::nullopt}};
  for (const auto& c : cases) {
    SellerToolsApp t;
    t.app.go("/marketplace/demand");
    t.app.waitFor("Post wanted");
    if (c.quantity) t.app.tester.enterText(byFieldLabel("Quantity"), c.quantity);
    t.app.tester.tap(byText("Post"));
    if (!c.sent) {
      // Settling first gives a wrongly sent request time to show up before the count of zero is
      // taken.
      t.app.settle();
      EXPECT_EQ(t.app.tester.errorTextOf(byFieldLabel("Quantity")), "Enter a quantity above 0") << c.quantity;
      EXPECT_EQ(t.app.requestsTo("POST", "/market-intelligence/demand-board"), 0u) << c.quantity;
      continue;
    }
    t.app.waitForRequests("POST", "/market-intelligence/demand-board");
    const json body = t.last("POST", "/market-intelligence/demand-board").json();
    // From here on the untouched fields are checked: the description goes out as an empty string,
    // not null, and unit and level carry the form's defaults.
    EXPECT_EQ(body["description"], "");
    EXPECT_EQ(body["quantity_demanded"].get<double>(), *c.sent);
    EXPECT_EQ(body["unit"], "kg");
    EXPECT_EQ(body["demand_level"], "medium");
    // The moment depends on the clock, so only its shape is checked: a fraction of a second and
    // the closing Z of UTC.
    const std::string date = body["effective_date"];
    EXPECT_EQ(date.back(), 'Z') << date;
    EXPECT_NE(date.find('.'), std::string::npos) << date;
    t.app.waitForText("Posted to demand board");
  }
}

TEST(BuyerDemandPost, TwoQuickPressesSendOnePostAndBlanksAreTrimmed) {
  SellerToolsApp t;
  t.app.go("/marketplace/demand");
  t.app.waitFor("Post wanted");
  t.app.tester.enterText(byFieldLabel("What do you need?"), "  Trays of eggs ");
  t.app.tester.enterText(byFieldLabel("Unit"), " tray ");
  t.app.tester.tap(byText("Post"));
  // After the first press the label may already be gone, and tapping a text that is not there
  // throws, hence the check. In both cases exactly one post may go out.
  if (t.app.tester.exists(byText("Post"))) t.app.tester.tap(byText("Post"));
  t.app.waitForText("Posted to demand board");
  // The count below means something only once nothing is left to run, as a second post could
  // otherwise still follow.
  t.app.settle();
  EXPECT_EQ(t.app.requestsTo("POST", "/market-intelligence/demand-board"), 1u);
  const json body = t.last("POST", "/market-intelligence/demand-board").json();
  EXPECT_EQ(body["description"], "Trays of eggs");
  EXPECT_EQ(body["unit"], "tray");
}

TEST(BuyerDemandPost, APostedDemandReturnsToThePageItCameFrom) {
  SellerToolsApp t;
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("No demand entries");
  // The form is pushed on top of the board, so there is a page to return to. The push is detached
  // because the test has to go on and use the pushed page rather than wait for the push to finish.
  engine::detach(t.app.router().pushAny("/marketplace/demand"));
  t.app.waitFor("Post wanted");
  t.app.tester.tap(byText("Post"));
  t.app.waitForText("Posted to demand board");
  t.app.settle();
  EXPECT_EQ(t.app.router().location(), "/market-intelligence/demand");
  EXPECT_EQ(t.backend.demand.size(), 1u);
}

// ---- demand board --------------------------------------------------------------

TEST(DemandBoard, PagerFollowsTheTotal) {
  {
    SellerToolsApp t;
    // Twenty entries fill one page exactly, so no pager may appear.
    for (auto& e : demandEntries(20)) t.backend.demand.push_back(e);
    t.app.go("/market-intelligence/demand");
    t.app.waitFor("High Demand");
    EXPECT_FALSE(t.app.tester.exists(engine::byTextContaining("Page ")));
  }
  SellerToolsApp t;
  for (auto& e : demandEntries(40)) t.backend.demand.push_back(e);
  t.backend.demand.pop_back();
  t.backend.demand.pop_back();
  // Forty less two is 38, cut here to 21. That is one more than a page of 20 holds, so the second
  // page exists for a single entry.
  t.backend.demand.resize(21);
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("Page 1 / 2");
  EXPECT_FALSE(t.app.tester.isEnabled(byTooltip("Previous page")));
  EXPECT_TRUE(t.app.tester.isEnabled(byTooltip("Next page")));
  // With 40 entries page 2 is full as well, yet "Next page" must be off there: the pager goes by
  // the total, 40 / 20 = 2, and not by whether the page came back full.
  for (auto& e : demandEntries(19)) t.backend.demand.push_back(e);  // 40 now
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 2 / 2");
  EXPECT_EQ(t.last("GET", "/market-intelligence/demand-board").queryParam("page"), "2");
  EXPECT_FALSE(t.app.tester.isEnabled(byTooltip("Next page")));
  EXPECT_TRUE(t.app.tester.isEnabled(byTooltip("Previous page")));
}

TEST(DemandBoard, CardsShowLevelRegionQuantityAndDate) {
  SellerToolsApp t;
  // Three cards for the gaps in the data: a level in capitals with no date, a level outside the
  // usual ones with neither region nor quantity, and an entry with neither level nor region.
  t.backend.demand = {{{"demand_level", "HIGH"}, {"region", "Lilongwe"}, {"quantity_demanded", 500}, {"unit", "kg"}},
                      {{"demand_level", "urgent"}, {"effective_date", "2026-12-14T23:30:00+02:00"}},
                      {{"quantity_demanded", 2.5}, {"unit", "tray"}, {"effective_date", "2026-12-14"}}};
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("High Demand");
  // "HIGH" is read without regard to case. "urgent" still gets a capitalised label but another
  // colour, and a missing level leaves just " Demand" with its leading blank.
  EXPECT_EQ(t.textColour("High Demand"), engine::Color(0xFFC62828));
  EXPECT_EQ(t.textColour("Urgent Demand"), engine::Color(0xFF78716C));
  t.app.tester.expectText(" Demand");
  // The second and third entries name no region, so the fallback appears twice.
  EXPECT_EQ(t.app.tester.count(byText("All regions")), 2);
  t.app.tester.expectText("500 kg");
  t.app.tester.expectText("Dec 14, 2026");        // the wall clock it was written with, not the local one
  EXPECT_EQ(t.app.tester.count(byText("•")), 1);  // only the card with both
}

TEST(DemandBoard, DetailSheetShowsTheRowsThatHaveValues) {
  SellerToolsApp t;
  // Has no category and an empty description. Both count as having no value, so the sheet must
  // leave out their rows.
  t.backend.demand = {{{"demand_level", "low"},
                       {"region", "Mzuzu"},
                       {"quantity_demanded", 30},
                       {"unit", "birds"},
                       {"effective_date", "2026-12-14T23:30:00+02:00"},
                       {"buyer_name", "Chisomo"},
                       {"created_at", "2026-12-14T08:35:00Z"},
                       {"description", ""}}};
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("Low Demand");
  t.app.tester.tap(byText("Low Demand"));
  t.app.waitFor("Close");
  // The sheet writes the effective date with the full month name, unlike the card, and the
  // creation time keeps the 08:35 it was sent with.
  for (const char* text : {"Quantity Demanded", "30 birds", "December 14, 2026", "Chisomo", "Dec 14, 2026 8:35 AM"})
    t.app.tester.expectText(text);
  for (const char* text : {"Category", "Description"}) t.app.tester.expectNoText(text);
  t.app.tester.tap(byText("Close"));
  t.app.settle();
  t.app.tester.expectNoText("Posted By");
}

TEST(DemandBoard, FiltersChipsAndPages) {
  SellerToolsApp t;
  // 60 high and 5 low entries make 65, which is 4 pages of 20; the high ones alone make 3. The
  // page count therefore tells which selection was loaded.
  for (auto& e : demandEntries(60, "high")) t.backend.demand.push_back(e);
  for (auto& e : demandEntries(5, "low")) t.backend.demand.push_back(e);
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("Page 1 / 4");
  t.app.tester.tap(byTooltip("Filters"));
  t.app.waitFor("Apply Filters");
  // The list shows "High", while the request below carries the lower-case value "high".
  t.app.tester.select(byFieldLabel("Demand Level"), "High");
  t.app.tester.enterText(byFieldLabel("Region"), "   ");
  t.app.tester.tap(byText("Apply Filters"));
  t.app.waitFor("Page 1 / 3");
  auto r = t.last("GET", "/market-intelligence/demand-board");
  EXPECT_EQ(r.queryParam("demand_level"), "high");
  EXPECT_FALSE(r.queryParam("region"));  // blanks only: no region, no chip
  t.app.tester.expectText("High demand");
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 2 / 3");
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 3 / 3");
  // Deleting a chip reloads the same page of the wider selection.
  t.app.tester.primitive(byText("High demand")).deleteTapped();
  // Page 3 was the last of 3 and is now the third of 4: the filter went, the page number stayed.
  t.app.waitFor("Page 3 / 4");
  r = t.last("GET", "/market-intelligence/demand-board");
  EXPECT_EQ(r.queryParam("page"), "3");
  EXPECT_FALSE(r.queryParam("demand_level"));
  // "Apply Filters" starts again at page 1.
  t.app.tester.tap(byTooltip("Filters"));
  // Applying without a change is enough to go back to the first page, so the reset does not depend
  // on the filters differing.
  t.app.waitFor("Apply Filters");
  t.app.tester.tap(byText("Apply Filters"));
  t.app.waitFor("Page 1 / 4");
  EXPECT_EQ(t.last("GET", "/market-intelligence/demand-board").queryParam("page"), "1");
}

TEST(DemandBoard, ClearThenDismissEmptiesTheFiltersWithoutReloading) {
  SellerToolsApp t;
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("No demand entries");
  t.app.tester.tap(byTooltip("Filters"));
  t.app.waitFor("Apply Filters");
  // What is set in the sheet reaches the page's chips even when the sheet is dismissed, whereas
  // the board loads only on "Apply Filters". The request count therefore stays at 1, the opening
  // load, through both dismissals.
  t.app.tester.select(byFieldLabel("Category"), "Eggs");
  t.app.tester.enterText(byFieldLabel("Region"), "Dedza");
  t.app.tester.back();  // closed without applying: kept, not loaded
  t.app.settle();
  t.app.tester.expectText("Eggs");
  t.app.tester.expectText("Dedza");
  EXPECT_EQ(t.app.requestsTo("GET", "/market-intelligence/demand-board"), 1u);
  t.app.tester.tap(byTooltip("Filters"));
  t.app.waitFor("Apply Filters");
  // "Clear" leaves the sheet open, so it still has to be dismissed before the chips are checked.
  t.app.tester.tap(byText("Clear"));
  t.app.tester.back();
  t.app.settle();
  t.app.tester.expectNoText("Eggs");
  t.app.tester.expectNoText("Dedza");
  EXPECT_EQ(t.app.requestsTo("GET", "/market-intelligence/demand-board"), 1u);
}

TEST(DemandBoard, WithoutCategoriesTheSheetOffersLevelAndRegionOnly) {
  SellerToolsApp t;
  // The category request now answers 500. The sheet must open all the same and leave out the one
  // field that needs the list.
  t.backend.categories.reset();
  t.app.go("/market-intelligence/demand");
  t.app.waitFor("No demand entries");
  t.app.tester.tap(byTooltip("Filters"));
  t.app.waitFor("Apply Filters");
  EXPECT_TRUE(t.app.tester.exists(byFieldLabel("Demand Level")));
  EXPECT_TRUE(t.app.tester.exists(byFieldLabel("Region")));
  EXPECT_FALSE(t.app.tester.exists(byFieldLabel("Category")));
}

// Both boards: the retry of a failed load shows the load while it runs.
TEST(DemandBoard, AFailedLoadOffersARetryThatShowsItsProgress) {
  // The route, then the texts the page shows on failure, during the retry and after it.
  struct Case {
    std::string route, failed, loading, loaded;
  };
  const Case cases[] = {
      {"/market-intelligence/demand", "Failed to load demand board", "Loading demand board…", "Medium Demand"},
      {"/market-intelligence/prices", "Failed to load prices", "Loading price board…", "10 MWK / kg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    SellerToolsApp t;
    t.backend.boardsFail = true;
    t.app.go(c.route);
    t.app.waitFor(c.failed);
    t.backend.boardsFail = false;
    // The delay is set only after the first load has failed. Pumping for 50 ms of its 300 leaves
    // the retry unanswered, which is when the loading text must have replaced the error.
    t.backend.boardsDelay = std::chrono::milliseconds(300);
    // Both boards get an entry whichever route is under test, so the two cases can share one body.
    t.backend.demand = {{{"demand_level", "medium"}}};
    t.backend.prices = {{{"price_per_unit", 10}, {"currency", "MWK"}, {"unit", "kg"}}};
    t.app.tester.tap(byText("Try Again"));
    t.app.tester.pump(std::chrono::milliseconds(50));
    EXPECT_TRUE(t.app.tester.exists(byText(c.loading)));
    EXPECT_FALSE(t.app.tester.exists(byText(c.failed)));
    t.app.waitFor(c.loaded);
  }
}

// ---- price board ---------------------------------------------------------------

TEST(PriceBoard, AverageOfTheNumericPricesOfThePage) {
  // An empty average means that the page must show none at all.
  struct Case {
    std::vector<json> entries;
    std::optional<std::string> average;
  };
  // (10 + 20 + 25) / 3 = 18.333…, shown as 18.33. In the second case the entry without a price is
  // left out of the divisor too: 10 / 1 gives 10.00, not 5.00. In the third nothing is left to
  // average.
  const Case cases[] = {
      {{{{"price_per_unit", 10}}, {{"price_per_unit", 20}}, {{"price_per_unit", 25}}}, "18.33"},
      {{{{"price_per_unit", 10}, {"currency", "MWK"}, {"unit", "kg"}}, {{"currency", "MWK"}, {"unit", "tray"}}},
       "10.00"},
      {{{{"currency", "MWK"}, {"unit", "kg"}}}, std::nullopt}};
  for (const auto& c : cases) {
    SellerToolsApp t;
    t.backend.prices = c.entries;
    t.app.go("/market-intelligence/prices");
    t.app.waitFor("Price Board");
    // A price card contains " / ", so this waits for the entries themselves. Without it the check
    // that no average is shown could pass on a board that has not loaded yet.
    t.app.waitForContaining(" / ");
    if (c.average) {
      t.app.tester.expectText("Average Price");
      t.app.tester.expectText(*c.average);
    } else {
      t.app.tester.expectNoText("Average Price");
    }
  }
  SellerToolsApp t;
  t.backend.prices = {{{"price_per_unit", 10}, {"currency", "MWK"}, {"unit", "kg"}},
                      {{"currency", "MWK"}, {"unit", "tray"}}};
  t.app.go("/market-intelligence/prices");
  t.app.waitFor("0 MWK / tray");  // the card of the entry without a price
  t.app.tester.expectText("All regions");
}

TEST(PriceBoard, FiltersStartAgainAtPageOneAndRefreshKeepsThePage) {
  SellerToolsApp t;
  // All 45 entries are in category 1, so the filter used below leaves the total at 3 pages and a
  // change of page can only come from the reset.
  for (int i = 0; i < 45; ++i)
    t.backend.prices.push_back({{"price_per_unit", 100 + i}, {"currency", "MWK"}, {"unit", "kg"}, {"category_id", 1}});
  t.app.go("/market-intelligence/prices");
  t.app.waitFor("Page 1 / 3");
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 2 / 3");
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 3 / 3");
  t.app.tester.tap(byTooltip("Refresh"));
  t.app.settle();
  EXPECT_EQ(t.last("GET", "/market-intelligence/price-board").queryParam("page"), "3");
  // Choosing a category loads at once, without a press on "Search", and sends the id of "Eggs".
  t.app.tester.select(byFieldLabel("Category"), "Eggs");
  t.app.waitFor("Page 1 / 3");
  auto r = t.last("GET", "/market-intelligence/price-board");
  EXPECT_EQ(r.queryParam("page"), "1");
  EXPECT_EQ(r.queryParam("category_id"), "1");
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 2 / 3");
  // A region of blanks is not sent, but the search still counts as a new one and goes back to page
  // 1.
  t.app.tester.enterText(byFieldLabel("Region"), "  ");
  t.app.tester.tap(byTooltip("Search"));
  t.app.waitFor("Page 1 / 3");
  r = t.last("GET", "/market-intelligence/price-board");
  EXPECT_EQ(r.queryParam("page"), "1");
  EXPECT_FALSE(r.queryParam("region"));
}

// A slow answer for page 1 that comes after page 2 was asked never shows
// page 1's entries under "Page 2 / 3".
TEST(PriceBoard, ALateAnswerForAnEarlierPageIsDropped) {
  SellerToolsApp t;
  for (int i = 0; i < 45; ++i)
    t.backend.prices.push_back({{"price_per_unit", 100 + i}, {"currency", "MWK"}, {"unit", "kg"}});
  t.app.go("/market-intelligence/prices");
  t.app.waitFor("Page 1 / 3");
  // A copy, which the handler below captures by value, so it does not depend on the fake's list
  // any longer.
  const auto prices = t.backend.prices;
  t.app.server.on("GET", "/api/v1/market-intelligence/price-board", [prices](const testsupport::RecordedRequest& r) {
    const bool first = r.queryParam("page").value_or("1") == "1";
    json items = json::array();
    // Page 1 is entries 0 to 19, priced 100 to 119, and page 2 is entries 20 to 39, priced 120 to
    // 139. The first price of each page thus shows whose entries are on screen.
    for (std::size_t i = first ? 0 : 20; i < (first ? 20u : 40u); ++i) items.push_back(prices[i]);
    auto reply = testsupport::Reply::json({{"items", items}, {"total", 45}});
    return first ? reply.after(std::chrono::milliseconds(500)) : reply;
  });
  t.app.tester.tap(byTooltip("Refresh"));  // page 1 again, slowly
  // Pressed without waiting for the refresh, whose answer takes 500 ms, so page 2 is asked for
  // second and answered first.
  t.app.tester.tap(byTooltip("Next page"));
  t.app.waitFor("Page 2 / 3");
  // The slow answer comes and goes.
  const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
  // Runs the loop for 900 ms of real time, longer than the 500 ms delay, so the late answer has
  // arrived before the page is checked.
  t.app.tester.pumpUntil([&] { return std::chrono::steady_clock::now() > later; }, std::chrono::seconds(2));
  t.app.settle();
  // The opening load, the refresh and page 2: the slow request really was sent, so its answer was
  // dropped and not merely avoided.
  EXPECT_EQ(t.app.requestsTo("GET", "/market-intelligence/price-board"), 3u);
  t.app.tester.expectText("Page 2 / 3");
  t.app.tester.expectText("120 MWK / kg");
  t.app.tester.expectNoText("100 MWK / kg");
}

TEST(PriceBoard, OnlyAdministratorsSeeAddPrice) {
  const std::pair<const char*, bool> roles[] = {{"moderator", false}, {"farmer", false}, {"farm_employee", false},
                                                {"customer", false},  {"admin", true},   {"super_admin", true}};
  for (const auto& [role, sees] : roles) {
    SellerToolsApp t(role);
    t.app.go("/market-intelligence/prices");
    // Waiting for the loaded board matters for the roles that must not see the button, as it would
    // be absent from a page still loading too.
    t.app.waitFor("No price entries");
    EXPECT_EQ(t.app.tester.exists(byText("Add Price")), sees) << role;
  }
}

TEST(PriceBoard, TheDialogValidatesAndSendsTheEntry) {
  SellerToolsApp t("admin");
  t.app.go("/market-intelligence/prices");
  t.app.waitFor("No price entries");
  t.app.tester.tap(byText("Add Price"));
  t.app.waitFor("Add Price Entry");
  // Zero, a negative price and letters share one message. Each "Save" must leave the dialog open
  // for the next value.
  for (const char* bad : {"0", "-1", "abc"}) {
    t.app.tester.enterText(byFieldLabel("Price per unit *"), bad);
    t.app.tester.tap(byText("Save"));
    t.app.settle();
    EXPECT_EQ(t.app.tester.errorTextOf(byFieldLabel("Price per unit *")), "Enter a valid price") << bad;
  }
  t.app.tester.enterText(byFieldLabel("Price per unit *"), " 12.5 ");
  // Blanks in the unit count as empty and stop the save. The blank currency and the empty source
  // are allowed: the body below carries "MWK" for the one and null for the other.
  t.app.tester.enterText(byFieldLabel("Unit *"), "  ");
  t.app.tester.enterText(byFieldLabel("Currency"), " ");
  t.app.tester.enterText(byFieldLabel("Source"), "");
  t.app.tester.tap(byText("Save"));
  t.app.settle();
  EXPECT_EQ(t.app.tester.errorTextOf(byFieldLabel("Unit *")), "Required");
  // Covers the four refused saves so far: three for the price and one for the unit.
  EXPECT_EQ(t.app.requestsTo("POST", "/market-intelligence/price-board"), 0u);
  t.app.tester.enterText(byFieldLabel("Unit *"), "kg");
  // The picker runs from 2020-01-01 to a year after now.
  const auto today = platform::DateTime::now();
  // The date field is found by the text it shows, which at first is today's date.
  t.app.tester.tap(byText(platform::formatDate(today, "yyyy-MM-dd")));
  t.app.tester.pumpUntilSettled();
  const auto& picker =
      t.app.tester.primitive(engine::byKind(engine::PrimitiveKind::DatePicker)).props<engine::DatePickerProps>();
  EXPECT_EQ(picker.first, (engine::CalendarDate{2020, 1, 1}));
  // 31,536,000 seconds are 365 days of 86,400 seconds, so the end of the range is counted in days
  // and not by the calendar year.
  const auto last = today.addSeconds(31'536'000);
  EXPECT_EQ(picker.last, (engine::CalendarDate{last.year(), last.month(), last.day()}));
  // The first of this month exists in every month and is never after today, so it lies within the
  // picker's range whenever the test runs.
  const engine::CalendarDate day{today.year(), today.month(), 1};
  t.app.tester.pickDate(engine::byKind(engine::PrimitiveKind::DatePicker), day);
  t.app.tester.tap(byText("OK"));
  t.app.tester.pumpUntilSettled();
  t.app.tester.tap(byText("Save"));
  t.app.waitForRequests("POST", "/market-intelligence/price-board");
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-01T00:00:00.000", day.year, day.month);
  // Compared as raw text, which pins the order of the keys and the explicit nulls as well. With no
  // filter set the category is the first one, id 1, and the date is midnight without a zone
  // suffix.
  EXPECT_EQ(t.last("POST", "/market-intelligence/price-board").body,
            std::string(R"({"category_id":1,"region":null,"price_per_unit":12.5,"unit":"kg","currency":"MWK",)") +
                R"("source":null,"effective_date":")" + date + R"("})");
  t.app.waitForText("Price entry added");
  t.app.waitFor("12.5 MWK / kg");  // the board reloaded
}

TEST(PriceBoard, TheDialogStartsOnTheCategoryFilter) {
  SellerToolsApp t("super_admin");
  t.app.go("/market-intelligence/prices");
  t.app.waitFor("No price entries");
  // "Broilers" is the second category, so the id 2 in the request can come only from the filter
  // and not from the default of the first.
  t.app.tester.select(byFieldLabel("Category"), "Broilers");
  t.app.settle();
  t.app.tester.tap(byText("Add Price"));
  t.app.waitFor("Add Price Entry");
  t.app.tester.enterText(byFieldLabel("Price per unit *"), "3000");
  t.app.tester.tap(byText("Save"));
  t.app.waitForRequests("POST", "/market-intelligence/price-board");
  EXPECT_EQ(t.last("POST", "/market-intelligence/price-board").json()["category_id"], 2);
  // The source was not touched: it starts as "admin" for a super_admin too.
  EXPECT_EQ(t.last("POST", "/market-intelligence/price-board").json()["source"], "admin");
}

TEST(PriceBoard, TheBackEndRefusesAFarmersEntry) {
  SellerToolsApp t("farmer");
  t.backend.roleByToken["harness-access"] = "farmer";
  // Goes straight to the service, because a farmer's page has no button for this.
  auto service = t.app.container().read(market_intelligence::marketIntelligenceServiceProvider);
  nlohmann::ordered_json body = {{"category_id", 1}, {"price_per_unit", 10}, {"unit", "kg"}};
  // The fake answers 403 for this role before it looks at the body; the service has to turn that
  // into an exception, and nothing may be stored.
  EXPECT_THROW(engine::runUntilComplete(service->addPriceEntry(body)), std::exception);
  EXPECT_TRUE(t.backend.prices.empty());
  // The same token now stands for another role. The fake looks the role up on each request, so no
  // new sign-in is needed.
  t.backend.roleByToken["harness-access"] = "super_admin";
  engine::runUntilComplete(service->addPriceEntry(body));
  EXPECT_EQ(t.backend.prices.size(), 1u);
}

// ---- sell assist ---------------------------------------------------------------

TEST(SellAssist, TitleIsTheNameAsPlainText) {
  // Without a name the title falls back to "Product". In the second case %3Cb%3E decodes to <b>
  // and %26 to &, and the tags must appear as typed, not as formatting.
  const std::pair<const char*, const char*> cases[] = {
      {"/marketplace/products/8/sell-assist", "Sell assist · Product"},
      {"/marketplace/products/8/sell-assist?name=%3Cb%3EEggs%20%26%20more%3C%2Fb%3E",
       "Sell assist · <b>Eggs & more</b>"}};
  for (const auto& [location, title] : cases) {
    SellerToolsApp t;
    t.app.go(location);
    t.app.waitFor(title);
  }
}

TEST(SellAssist, ManualSendsOnlyTheNumbersGivenAndKeepsTheResultOnFailure) {
  SellerToolsApp t;
  t.app.go("/marketplace/products/8/sell-assist?name=Eggs");
  t.app.waitFor("Get recommendation");
  // With the quantity emptied and the price untouched there is no number to send, so the body is
  // an empty object.
  t.app.tester.enterText(byFieldLabel("Quantity"), "");
  t.app.tester.tap(byText("Get recommendation"));
  t.app.waitForRequests("POST", "/sell-assist/manual/8");
  EXPECT_EQ(t.last("POST", "/sell-assist/manual/8").body, "{}");
  t.app.waitFor("Suggested price: 1200 MWK");
  t.app.tester.enterText(byFieldLabel("Quantity"), "1");
  // Text that is no number is left out here without an error, so only the quantity goes out, as
  // 1.0.
  t.app.tester.enterText(byFieldLabel("Your price (MWK)"), "abc");
  // Holds both "suggested_price" and "price", and the first is the one to show: 1100, not 900. It
  // has no message, only a status, which must be on screen as "ok".
  t.backend.sellAssistAnswer = json{{"suggested_price", 1100}, {"price", 900}, {"status", "ok"}};
  t.app.tester.tap(byText("Get recommendation"));
  // Waits for the second request by number; otherwise the first, already recorded, would satisfy
  // the wait and the body check could read the old one.
  t.app.waitForRequests("POST", "/sell-assist/manual/8", 2);
  EXPECT_EQ(t.last("POST", "/sell-assist/manual/8").body, R"({"quantity":1.0})");
  t.app.waitFor("Suggested price: 1100 MWK");
  t.app.tester.expectText("ok");
  // The engine now answers 400. Its message is shown, and the last good result stays on screen.
  t.backend.sellAssistAnswer.reset();
  t.app.tester.tap(byText("Get recommendation"));
  t.app.waitForText("The engine is busy");
  t.app.tester.expectText("Suggested price: 1100 MWK");
}

TEST(SellAssist, SemiRefusesAThresholdThatIsNoNumberAboveZero) {
  SellerToolsApp t;
  t.app.go("/marketplace/products/8/sell-assist");
  t.app.waitFor("Get recommendation");
  t.app.tester.tap(byText("Semi-auto"));
  t.app.waitFor("Enable semi-automatic");
  // Unlike the price under the manual tab, a bad threshold stops the request instead of being left
  // out.
  for (const char* bad : {"", "abc", "0", "-5"}) {
    t.app.tester.enterText(byFieldLabel("Auto-accept below (MWK)"), bad);
    t.app.tester.tap(byText("Enable semi-automatic"));
    t.app.settle();
    EXPECT_EQ(t.app.tester.errorTextOf(byFieldLabel("Auto-accept below (MWK)")), "Enter a threshold above 0") << bad;
  }
  EXPECT_EQ(t.app.requestsTo("POST", "/sell-assist/semi-automatic/8"), 0u);
  t.app.tester.enterText(byFieldLabel("Auto-accept below (MWK)"), "500");
  t.app.tester.tap(byText("Enable semi-automatic"));
  t.app.waitForRequests("POST", "/sell-assist/semi-automatic/8");
  EXPECT_EQ(t.last("POST", "/sell-assist/semi-automatic/8").body, R"({"auto_accept_threshold":500.0})");
}

TEST(SellAssist, AutoSendsTheFixedSettings) {
  SellerToolsApp t;
  t.app.go("/marketplace/products/8/sell-assist");
  t.app.waitFor("Get recommendation");
  t.app.tester.tap(byText("Auto"));
  t.app.waitFor("Configure auto engine");
  t.app.tester.tap(byText("Configure auto engine"));
  t.app.waitForRequests("POST", "/sell-assist/auto/8");
  // Nothing is entered on this tab, so the body is the same each time.
  EXPECT_EQ(t.last("POST", "/sell-assist/auto/8").body, R"({"min_price_multiplier":0.95,"max_discount_percent":10})");
  t.app.waitFor("Suggested price: 1200 MWK");
  t.app.tester.tap(byText("Rules"));
  t.app.waitFor("Save rules & apply now");
  t.app.tester.expectText("Suggested price: 1200 MWK");  // the result stays under every tab
}

// The three engines' buttons share one run: a double click and a press of
// another engine while it runs send one request.
TEST(SellAssist, OneEngineRunsAtATime) {
  SellerToolsApp t;
  bool released = false;
  // Takes over the manual route for product 8 and holds its answer until the flag is set, so the
  // presses below fall within the run.
  t.app.server.on("POST", "/api/v1/sell-assist/manual/8", [&](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"suggested_price", 1200}}).until([&] { return released; });
  });
  t.app.go("/marketplace/products/8/sell-assist");
  t.app.waitFor("Get recommendation");
  t.app.tester.tapTwice(byText("Get recommendation"));
  t.app.waitForRequests("POST", "/sell-assist/manual/8");
  t.app.tester.tapWhileBusy(byText("Get recommendation"));
  // Changing tabs still works during the run. The threshold entered below is valid, so only the
  // running engine can be what stops the second request.
  t.app.tester.tap(byText("Semi-auto"));
  t.app.waitFor("Enable semi-automatic");
  t.app.tester.enterText(byFieldLabel("Auto-accept below (MWK)"), "500");
  t.app.tester.tapWhileBusy(byText("Enable semi-automatic"));
  released = true;
  // The manual result arrives while the semi-automatic tab is open and is shown there.
  t.app.waitFor("Suggested price: 1200 MWK");
  EXPECT_EQ(t.app.requestsTo("POST", "/sell-assist/manual/8"), 1u);
  EXPECT_EQ(t.app.requestsTo("POST", "/sell-assist/semi-automatic/8"), 0u);
}

TEST(SellAssistRulesTab, LoadsShowsAndSavesTheRule) {
  // The rule as stored, the answer to applying it, the body the save must send and the message
  // that follows.
  struct Case {
    json rule;
    json apply;
    std::string sent, message;
  };
  // The text "true" is not the boolean, so the switch starts off and false is sent. The count is
  // read from "confirmed" as well as "confirmed_orders": 3 is added to the message, 0 is not. A
  // stored 5000 goes back as 5000.0, and a minimum that is not set is left out.
  const Case cases[] = {{{{"enabled", "true"}},
                         {{"confirmed", 3}},
                         R"({"enabled":false,"auto_confirm_pending":true})",
                         "Rules saved · 3 order(s) auto-confirmed"},
                        {{{"enabled", true}, {"auto_accept_min_total", 5000}},
                         {{"confirmed_orders", 0}},
                         R"({"enabled":true,"auto_accept_min_total":5000.0,"auto_confirm_pending":true})",
                         "Rules saved"}};
  for (const auto& c : cases) {
    SellerToolsApp t;
    t.backend.rules[8] = c.rule;
    t.backend.applyAnswer = c.apply;
    t.app.go("/marketplace/products/8/sell-assist");
    t.app.waitFor("Get recommendation");
    t.app.tester.tap(byText("Rules"));
    t.app.waitFor("Save rules & apply now");
    // A JSON comparison with the boolean, so the text "true" of the first case counts as not
    // enabled, just as on the page.
    EXPECT_EQ(t.app.tester.isChecked(engine::byKind(engine::PrimitiveKind::Switch)), c.rule["enabled"] == true);
    EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Min price per unit (MWK)")), "");
    t.app.tester.tap(byText("Save rules & apply now"));
    // The apply request follows the save, so once it is there the saved rule has been recorded and
    // can be read.
    t.app.waitForRequests("POST", "/sell-assist/rules/apply-auto-confirm");
    EXPECT_EQ(t.last("PUT", "/sell-assist/rules/8").body, c.sent);
    t.app.waitForText(c.message);
  }
}

TEST(SellAssistRulesTab, RefusesAMinimumThatIsNoNumber) {
  SellerToolsApp t;
  t.app.go("/marketplace/products/8/sell-assist");
  t.app.waitFor("Get recommendation");
  t.app.tester.tap(byText("Rules"));
  t.app.waitFor("Save rules & apply now");
  // Blanks alone are refused here, although a rule without this minimum can be saved, as the first
  // case of the test above shows.
  for (const char* bad : {"   ", "abc"}) {
    t.app.tester.enterText(byFieldLabel("Min order total to auto-accept (MWK)"), bad);
    t.app.tester.tap(byText("Save rules & apply now"));
    t.app.settle();
    EXPECT_TRUE(t.app.tester.errorTextOf(byFieldLabel("Min order total to auto-accept (MWK)"))) << '"' << bad << '"';
  }
  EXPECT_EQ(t.app.requestsTo("PUT", "/sell-assist/rules/8"), 0u);
}

TEST(SellAssistRulesTab, AFailedLoadOffersRetryAndNoSave) {
  SellerToolsApp t;
  // Only the first read fails, so the retry gets the stored rule.
  t.backend.ruleLoadFailures = 1;
  t.backend.rules[8] = {{"enabled", true}, {"min_price", 12}};
  t.app.go("/marketplace/products/8/sell-assist");
  t.app.waitFor("Get recommendation");
  t.app.tester.tap(byText("Rules"));
  t.app.waitFor("Retry");
  // A save replaces the whole rule, so offering it before the rule has loaded could overwrite
  // stored values with an empty form.
  t.app.tester.expectNoText("Save rules & apply now");
  t.app.tester.tap(byText("Retry"));
  t.app.waitFor("Save rules & apply now");
  EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Min price per unit (MWK)")), "12");
}

TEST(SellAssistRulesTab, LeavingTheTabDropsUnsavedEditsAndReloads) {
  SellerToolsApp t;
  t.backend.rules[8] = {{"min_price", 12}};
  t.app.go("/marketplace/products/8/sell-assist");
  t.app.waitFor("Get recommendation");
  t.app.tester.tap(byText("Rules"));
  t.app.waitFor("Save rules & apply now");
  // Never saved, so the 99 exists only in the form.
  t.app.tester.enterText(byFieldLabel("Min price per unit (MWK)"), "99");
  t.app.tester.tap(byText("Manual"));
  t.app.waitFor("Get recommendation");
  t.app.tester.tap(byText("Rules"));
  t.app.waitFor("Save rules & apply now");
  // One read for each visit to the tab. The field then shows the stored 12 again, which proves
  // that the edit was dropped and not merely hidden.
  EXPECT_EQ(t.app.requestsTo("GET", "/sell-assist/rules/8"), 2u);
  EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Min price per unit (MWK)")), "12");
}

}  // namespace
}  // namespace hub::marketplace
