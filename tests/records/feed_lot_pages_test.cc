// Feed lots: the list, the detail with its analytics tiles and the edit of a
// lot's period, headless against the fake back end.

#include <atomic>

#include "feed_lot_test_support.h"

namespace hub::farm_records::records_test {
namespace {

using namespace engine;

// Each test sets up its own harness, puts the answers on the fake server, then navigates and waits
// for text or for a recorded request before it checks anything. The answers must be in place
// before go(), since opening a page starts its loads. Results are read from two sides: what the
// screen shows, and what the app sent, through sent(). Where a handler captures locals by
// reference, the test body steers or inspects the back end through them while the app runs.
// lotsAnswer leaves the total key out when none is given, and the list then shows "Page 1" instead
// of "Page 1 of 4".
json lotsAnswer(std::vector<json> lots, std::optional<int> total = std::nullopt) {
  json answer = {{"items", lots}};
  if (total) answer["total"] = *total;
  return answer;
}

// Lot 1 is complete, the other two have gaps. A missing name becomes "Feed", a missing scope "—"
// and a missing quantity "?", while an unknown scope such as "barn" is shown as it came. Usage
// dates that are absent or cannot be parsed collapse into a single "?".
TEST(FeedLotsList, CardsShowScopeKilogramsAndUtcDaysWithFallbacks) {
  ZoneScope zone("America/Bogota");  // UTC−5: a UTC midnight is the evening before here
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-lots"),
                    lotsAnswer({{{"id", 1},
                                 {"feed_name", "Layer mash"},
                                 {"scope", "whole_farm"},
                                 {"total_quantity_kg", 50},
                                 {"usage_start", "2025-03-07T00:00:00.000Z"},
                                 {"usage_end", "2025-03-30T23:59:59.000Z"}},
                                {{"id", 2}, {"scope", "barn"}, {"usage_start", "soon"}, {"usage_end", "later"}},
                                {{"id", 3}, {"total_quantity_kg", 12.5}}}));
  app.go("/farms/5/feed-lots");
  app.waitForText("Layer mash");
  // In Bogotá the start instant is Mar 6, 19:00, so "Mar 7" appears only if the day is taken in
  // UTC. The end instant falls on Mar 30 in both readings, which leaves the start as the telling
  // half.
  app.tester.expectText("Whole farm · 50 kg · Mar 7, 2025 → Mar 30, 2025");
  app.tester.expectText("barn · ? kg · ?");
  app.tester.expectText("Feed");
  app.tester.expectText("— · 12.5 kg · ?");
  const auto request = sent(app, "GET", "/feed-lots").at(0);
  EXPECT_EQ(request.queryParam("page"), "1");
  EXPECT_EQ(request.queryParam("page_size"), "30");
  EXPECT_FALSE(app.tester.exists(byText("Next")));  // three lots: one page
}

TEST(FeedLotsList, MoreThanThirtyLotsArePagedNotCutOff) {
  testsupport::AppHarness app("farmer");
  app.server.on("GET", api("/feed-lots"), [](const RecordedRequest& r) {
    // A request without a page parameter counts as the first page.
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    std::vector<json> lots;
    // Page 1 gives ids 1 to 30, a full page. Page 2 gives five, the last being (2 - 1) * 30 + 4 +
    // 1 = 35.
    for (int i = 0; i < (page == 1 ? 30 : 5); ++i)
      lots.push_back(
          {{"id", (page - 1) * 30 + i + 1}, {"feed_name", "Lot " + std::to_string((page - 1) * 30 + i + 1)}});
    return Reply::json(lotsAnswer(lots));  // no total: a full page may have a next one
  });
  app.go("/farms/5/feed-lots");
  app.waitForText("Lot 1");
  app.tester.expectText("Page 1 · 30 lots per page");
  EXPECT_FALSE(app.tester.isEnabled(byText("Previous")));
  app.tester.tap(byText("Next"));
  app.waitForText("Lot 35");
  EXPECT_EQ(sent(app, "GET", "/feed-lots").back().queryParam("page"), "2");
  // Five lots are fewer than the page size of 30, so the list ends here even though no total was
  // ever sent.
  EXPECT_FALSE(app.tester.isEnabled(byText("Next")));
}

TEST(FeedLotsList, ALateAnswerForAnEarlierPageNeverReplacesThePageAskedLast) {
  testsupport::AppHarness app("farmer");
  // Shared between the server handler and the test body, hence atomic: released opens the held
  // answer, lateSent reports that it was built, firstPages counts the requests for page 1.
  std::atomic<bool> released{false}, lateSent{false};
  std::atomic<int> firstPages{0};
  app.server.on("GET", api("/feed-lots"), [&](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    std::vector<json> lots;
    // With 95 lots, pages 1 to 3 are full and page 4 holds ids 91 to 95, which gives the "of 4"
    // the test waits for.
    for (int i = (page - 1) * 30; i < std::min(95, page * 30); ++i)
      lots.push_back({{"id", i + 1}, {"feed_name", "Lot " + std::to_string(i + 1)}});
    const json answer = lotsAnswer(lots, 95);
    Reply reply = Reply::json(answer);
    // Page 1 asked again answers only when the test says so.
    if (page == 1 && ++firstPages > 1) {
      // The counter rises only for page 1, so the opening load passes at once and the return by
      // "Previous" is the one held back.
      reply.until([&] { return released.load(); });
      // answer is captured by value because this runs after the handler has returned and its
      // locals are gone.
      reply.madeWhenReleased = [&lateSent, answer] {
        lateSent = true;
        return Reply::json(answer);
      };
    }
    return reply;
  });
  app.go("/farms/5/feed-lots");
  app.waitForText("Page 1 of 4 · 30 lots per page");
  app.tester.tap(byText("Next"));
  app.waitForText("Page 2 of 4 · 30 lots per page");
  app.tester.tap(byText("Previous"));
  // The third request is page 1 asked again, after pages 1 and 2. Waiting for it makes sure the
  // held request is under way before page 3 is asked for.
  app.waitForRequests("GET", kFarm + "/feed-lots", 3);
  // Page 2 stays on screen while page 1 loads, so Next asks for page 3.
  app.tester.tap(byText("Next"));
  app.waitForText("Page 3 of 4 · 30 lots per page");
  released = true;
  // First the late answer must have been built, then settle() gives the app the chance to take it
  // in. Checking right after the release could pass merely because the answer had not arrived yet.
  app.waitUntil([&] { return lateSent.load(); });
  app.settle();
  app.tester.expectText("Page 3 of 4 · 30 lots per page");
  // Page 3 starts at lot (3 - 1) * 30 + 1 = 61.
  app.tester.expectText("Lot 61");
  EXPECT_FALSE(app.tester.exists(byText("Lot 1")));
}

TEST(FeedLotsList, EmptyFailedAndRetried) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-lots"), {{"detail", "Lots are resting"}}, 503);
  app.go("/farms/5/feed-lots");
  app.waitForText("Try Again");
  EXPECT_TRUE(app.tester.exists(byTextContaining("503"))) << app.tester.dump();
  // Registering the path again replaces the 503. The object has no items key at all, and the page
  // must treat that as an empty list, not as an error.
  app.server.onJson("GET", api("/feed-lots"), json::object());
  app.tester.tap(byText("Try Again"));
  app.waitForText("No feed lots yet");
  EXPECT_EQ(app.tester.count(byText("Add feed lot")), 2);
}

// The common lot of the detail tests. It is const, so a test that needs a changing lot works on a
// copy. Quantity and cost are whole numbers here, which matters for how they are formatted: 25000
// reads "25000.00" on the page and "25000.0" in the edit field.
const json kLot = {{"id", 8},
                   {"feed_name", "Layer mash"},
                   {"feed_type", "layer"},
                   {"scope", "groups"},
                   {"group_ids", {3, 5}},
                   {"total_quantity_kg", 50},
                   {"total_purchase_cost_mwk", 25000},
                   {"usage_start", "2025-03-07T00:00:00.000Z"},
                   {"usage_end", "2025-03-30T23:59:59.000Z"},
                   {"notes", "Supplier A"}};

TEST(FeedLotDetail, ShowsTheLotAndItsSixteenTiles) {
  ZoneScope zone("Africa/Blantyre");
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-lots/8"), kLot);
  // A patchy answer: good numbers, a null, a string where a number belongs, a zero, and no keys
  // for the remaining tiles. The null cost per egg shows "—", while the unusable "oops" falls back
  // to MWK 0.00. Rounding is to two decimals with whole numbers kept short: 0.2463 gives 0.25,
  // 12.346 gives 12.35 and 40.0 gives 40.
  app.server.onJson("GET", api("/feed-lots/8/analytics"),
                    {{"eggs_collected_in_overlap", 203},
                     {"kg_total_lot_per_egg", 0.2463},
                     {"remaining_kg", 12.346},
                     {"consumed_kg", 40.0},
                     {"cost_per_egg", nullptr},
                     {"purchase_cost_allocated_mwk", "oops"},
                     {"baseline_units_sum", 0}});
  app.go("/farms/5/feed-lots/8");
  app.waitForText("Layer mash");
  app.tester.expectText("layer · Selected groups · 50 kg total · MWK 25000.00 purchase");
  app.tester.expectText("Started Mar 7, 2025 · End Mar 30, 2025");
  app.tester.expectText("Group #3");
  app.tester.expectText("Group #5");
  app.tester.expectText("Supplier A");
  EXPECT_EQ(app.tester.count(byTextContaining("Kg / baseline unit")), 1);  // the eighth row, for a sum of 0
  // label → value, as the tiles show them
  const std::pair<const char*, const char*> tiles[] = {{"Cumulative eggs", "203"},
                                                       {"Lot kg / egg (slot)", "0.25 kg"},
                                                       {"Remaining (kg)", "12.35"},
                                                       {"Consumed (kg)", "40"},
                                                       {"Mortality", "0"},
                                                       {"Feed cost/egg (usage)", "—"},
                                                       {"Egg revenue (overlap)", "MWK 0.00"},
                                                       {"Purchase allocated", "MWK 0.00"},
                                                       {"Margin (rev − purchase)", "—"},
                                                       {"Baseline units (sum)", "0"},
                                                       {"Kg / baseline unit", "—"}};
  // The value is looked up inside the tile with the matching key, because "—", "0" and "MWK 0.00"
  // occur on several tiles and finding them somewhere on the page would prove nothing.
  for (const auto& [label, value] : tiles) {
    EXPECT_TRUE(app.tester.exists(descendant(byKey(std::string("metric ") + label), byText(value))))
        << label << " should show " << value;
  }
  app.tester.tap(byText("Add feed usage linked to lots"));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.router().location(), "/farms/5/feed-records/new?feed_lot_id=8");
}

TEST(FeedLotDetail, FailingAnalyticsFailTheLoadAndANonObjectLotIsAnError) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-lots/8"), kLot);
  app.server.onJson("GET", api("/feed-lots/8/analytics"), {{"detail", "No analytics"}}, 500);
  app.go("/farms/5/feed-lots/8");
  app.waitForText("Try Again");
  // The lot itself was answered, yet nothing of it is shown: the page needs both loads to succeed.
  EXPECT_FALSE(app.tester.exists(byText("Layer mash")));
  app.server.onJson("GET", api("/feed-lots/8"), json::array());
  app.tester.tap(byText("Try Again"));
  // The "Try Again" of the first failure may still be on screen, so the second request is awaited
  // first. Otherwise the next wait could be met by the old error.
  app.tester.pumpUntil([&] { return sent(app, "GET", "/feed-lots/8").size() == 2; });
  app.waitForText("Try Again");
  EXPECT_TRUE(app.tester.exists(byTextContaining("not an object")));
  EXPECT_EQ(sent(app, "GET", "/feed-lots/8/analytics").size(), 1u);  // the lot failed first
}

// The edit keeps the picked days whatever the zone, and never blanks the name
// or sends an end before the start.
TEST(FeedLotDetail, EditPatchesUtcDayBoundariesInEveryZone) {
  // The zones lie on both sides of UTC, so a mix-up with local time would shift days in opposite
  // directions: local midnight in Blantyre is 22:00 UTC of the day before, and UTC midnight in
  // Bogotá is 19:00 of the day before.
  for (const char* zoneName : {"Africa/Blantyre", "America/Bogota"}) {
    SCOPED_TRACE(zoneName);
    ZoneScope zone(zoneName);
    testsupport::AppHarness app("farmer");
    // Acts as the back end's stored lot: PATCH changes it and GET serves it, so the reload after
    // saving shows what was really sent.
    json lot = kLot;
    app.server.on("GET", api("/feed-lots/8"), [&](const RecordedRequest&) { return Reply::json(lot); });
    app.server.onJson("GET", api("/feed-lots/8/analytics"), json::object());
    app.server.on("PATCH", api("/feed-lots/8"), [&](const RecordedRequest& r) {
      // update() overwrites the keys named in the patch and keeps the others. A null is stored as
      // a null, not taken as a removal.
      lot.update(r.json());
      return Reply::json(lot);
    });
    app.go("/farms/5/feed-lots/8");
    app.waitForText("Layer mash");
    app.tester.tap(byTooltip("Edit"));
    app.waitForText("Edit feed lot");
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Total purchase cost (MWK)")), "25000.0");
    app.tester.expectText("Mar 7, 2025");
    app.tester.expectText("Mar 30, 2025");

    // An emptied name and an end before the start are refused in the dialog.
    app.tester.enterText(byFieldLabel("Feed name"), "  ");
    // Mar 1 lies before the lot's start on Mar 7. Together with the blank name this makes two
    // faults, and one press of Save must report both.
    pickDay(app, byTooltip("Pick end date"), {2025, 3, 1});
    app.tester.tap(byText("Save"));
    app.tester.pumpUntilSettled();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Feed name")), "Required");
    app.tester.expectText("The usage end cannot be before the usage start");
    EXPECT_TRUE(sent(app, "PATCH", "/feed-lots/8").empty());

    app.tester.enterText(byFieldLabel("Feed name"), " Grower pellets ");
    pickDay(app, byTooltip("Pick end date"), {2025, 4, 2});
    app.tester.enterText(byFieldLabel("Total purchase cost (MWK)"), "0");
    app.tester.tap(byText("Save"));
    waitForRequest(app, "PATCH", "/feed-lots/8");
    // The whole body is compared, so an extra key such as the scope or the groups would fail too.
    // The name is trimmed, a cost of 0 goes out as null, and the picked end day becomes its last
    // second in UTC. Notes and start are sent although they were not touched.
    EXPECT_EQ(sent(app, "PATCH", "/feed-lots/8").at(0).json(), (json{{"feed_name", "Grower pellets"},
                                                                     {"notes", "Supplier A"},
                                                                     {"usage_start", "2025-03-07T00:00:00.000Z"},
                                                                     {"total_purchase_cost_mwk", nullptr},
                                                                     {"usage_end", "2025-04-02T23:59:59.000Z"}}));
    app.waitForText("Grower pellets");
    app.tester.expectText("Started Mar 7, 2025 · End Apr 2, 2025");
    // One load when the page opened and one after the successful save.
    EXPECT_EQ(sent(app, "GET", "/feed-lots/8").size(), 2u);
  }
}

TEST(FeedLotDetail, AFailedEditShowsTheErrorAndKeepsTheLot) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-lots/8"), kLot);
  app.server.onJson("GET", api("/feed-lots/8/analytics"), json::object());
  app.server.onJson("PATCH", api("/feed-lots/8"), {{"detail", "Locked"}}, 409);
  app.go("/farms/5/feed-lots/8");
  app.waitForText("Layer mash");
  app.tester.tap(byTooltip("Edit"));
  app.waitForText("Edit feed lot");
  app.tester.tap(byTooltip("Clear end date"));
  app.tester.pumpUntilSettled();
  app.tester.tap(byText("Save"));
  waitForRequest(app, "PATCH", "/feed-lots/8");
  EXPECT_EQ(sent(app, "PATCH", "/feed-lots/8").at(0).json()["usage_end"], nullptr);
  app.tester.pumpUntil([&] { return app.tester.exists(byTextContaining("Error: ")); });
  app.tester.expectText("Layer mash");
  // A refused edit does not reload the lot, so the opening request remains the only one.
  EXPECT_EQ(sent(app, "GET", "/feed-lots/8").size(), 1u);
}

TEST(FeedLotForm, SaveSendsOneLotHoweverOftenItIsPressedWhileSaving) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-lots"), {{"items", json::array()}});
  app.server.onJson("GET", api("/recording-groups"), json::array());
  app.server.on("POST", api("/feed-lots"), [](const RecordedRequest& r) {
    // The delay keeps the save pending long enough for the busy button to be seen.
    return Reply::json(r.json(), 201).after(std::chrono::milliseconds(300));
  });
  app.go("/farms/5/feed-lots/add");
  app.waitForText("New feed lot");
  app.tester.enterText(byFieldLabel("Feed name *"), "Layer mash");
  app.tester.enterText(byFieldLabel("Total quantity (kg) *"), "50");
  // The reference is kept so that both taps hit the same button, with no pump between them that
  // could rebuild it.
  auto& save = app.tester.primitive(byText("Save feed lot"));
  save.tap();
  save.tap();  // the second click of a double click, before the button is rebuilt
  app.tester.pump();
  waitForRequest(app, "POST", "/feed-lots");
  EXPECT_TRUE(app.tester.isBusy(byText("Save feed lot")));  // insensitive, with its spinner, until the answer comes
  app.waitForText("Feed lot saved");
  // Counted after the success message, when a second request from the double tap would already
  // have been recorded.
  EXPECT_EQ(sent(app, "POST", "/feed-lots").size(), 1u);
}

}  // namespace
}  // namespace hub::farm_records::records_test
