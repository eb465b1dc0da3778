// The feed usage form's lot choice and save, and the feed lot form, against
// the fake back end.

#include "features/feed_records/data/feed_lot_fields.h"
#include "feed_lot_test_support.h"

namespace hub::farm_records::records_test {

using feed_records::kUsageEndBeforeStart;
namespace {

using namespace engine;

// Runs the usage form, where the chosen lot decides the scope, feed type and group of the entry,
// and then the form that creates a lot. The usage tests start from serveForm and may register a
// path again afterwards to replace one answer, which has to happen before go(). Outcomes are
// checked on screen and in the POST body, since a group can be sent without being offered in the
// dropdown. Tests about late answers pump for a stretch of real time, because the fake server
// delays its replies by the clock.
const json kGroups =
    json::array({{{"id", 2}, {"name", "House A"}}, {{"id", 4}, {"name", "House B"}}, {{"id", 9}, {"name", "House C"}}});
// Lot 8 names its groups as 9, 4 while the farm lists them as 2, 4, 9. The differing order lets a
// test tell the lot's first group (9) from the first match in the farm's list (4).
const json kLots = {{"items",
                     {{{"id", 7}, {"feed_name", "Farm mash"}, {"feed_type", "grower"}, {"scope", "whole_farm"}},
                      {{"id", 8},
                       {"feed_name", "Layer pellets"},
                       {"feed_type", "layer"},
                       {"scope", "groups"},
                       {"group_ids", {9, 4}}}}}};

void serveForm(testsupport::AppHarness& app) {
  app.server.onJson("GET", api("/recording-groups"), kGroups);
  app.server.onJson("GET", api("/bird-batches"), {{"items", json::array()}});
  app.server.onJson("GET", api("/feed-lots"), kLots);
  app.server.onJson("GET", api("/feed-lots/7/analytics"), {{"remaining_kg", 40}});
  // This figure comes as a string and lot 7's as a number. Both must be read and shown with two
  // decimals, as 12.50 and 40.00.
  app.server.onJson("GET", api("/feed-lots/8/analytics"), {{"remaining_kg", "12.5"}});
  app.server.onJson("POST", api("/feed-records"), json::object(), 201);
}

// Reads the labels from the dropdown's properties without opening it. They come in display order
// and include the placeholder entry.
std::vector<std::string> itemsOf(testsupport::AppHarness& app, const std::string& label) {
  std::vector<std::string> labels;
  for (const auto& item : app.tester.primitive(byFieldLabel(label)).props<DropdownProps>().items)
    labels.push_back(item.label);
  return labels;
}

TEST(FeedUsageForm, TheRouteLotIsPreselectedWithItsTypeGroupsAndRemainingKilograms) {
  testsupport::AppHarness app("farmer");
  serveForm(app);
  app.go("/farms/5/feed-records/new?feed_lot_id=8");
  app.waitForText("Remaining for this lot (before this entry): 12.50 kg");
  app.tester.expectText("Recording group (required for this lot)");
  // House A (id 2) is left out because the lot covers only groups 9 and 4. The rest follow the
  // farm's order, not the lot's, yet the preselected group below is still the lot's first.
  EXPECT_EQ(itemsOf(app, "Recording group"), (std::vector<std::string>{"Select group", "House B", "House C"}));
  app.tester.enterText(byFieldLabel("Quantity Used (kg) *"), "2.5");
  app.tester.tap(byText("Save Record"));
  waitForRequest(app, "POST", "/feed-records");
  const json sentRecord = sent(app, "POST", "/feed-records").at(0).json();
  EXPECT_EQ(sentRecord["feed_lot_id"], 8);
  EXPECT_EQ(sentRecord["feed_type"], "layer");
  EXPECT_EQ(sentRecord["group_id"], 9);  // the lot's first group
  // The cost field was never filled in; the entry then carries 0 and not a missing key.
  EXPECT_EQ(sentRecord["cost_per_unit"], 0.0);
  EXPECT_FALSE(sentRecord.contains("batch_id"));
}

TEST(FeedUsageForm, ALotIdThatIsNotANumberChoosesNoLot) {
  testsupport::AppHarness app("farmer");
  serveForm(app);
  app.go("/farms/5/feed-records/new?feed_lot_id=abc");
  app.waitForText("Link to feed lot (optional)");
  app.tester.expectText("By group (3)");  // no lot fixes the scope
  // Remaining kilograms are fetched for a chosen lot, so no analytics request for either lot means
  // that none was preselected.
  EXPECT_TRUE(sent(app, "GET", "/feed-lots/8/analytics").empty());
  EXPECT_TRUE(sent(app, "GET", "/feed-lots/7/analytics").empty());
}

TEST(FeedUsageForm, AWholeFarmLotSendsNoGroupEvenAfterOneWasChosen) {
  testsupport::AppHarness app("farmer");
  serveForm(app);
  app.go("/farms/5/feed-records/new");
  app.waitForText("By group (3)");
  app.waitForText("Link to feed lot (optional)");
  app.tester.tap(byText("By group (3)"));
  app.tester.pumpUntilSettled();
  // The group is chosen first and the whole-farm lot second, so there is an earlier choice (House
  // A, id 2) that the lot has to override.
  app.tester.select(byFieldLabel("Recording group"), "House A");
  app.tester.select(byFieldLabel("Feed lot"), "Farm mash");
  app.waitForText("Required by feed lot “Farm mash”");
  app.tester.expectText("Remaining for this lot (before this entry): 40.00 kg");
  app.tester.enterText(byFieldLabel("Quantity Used (kg) *"), "3");
  app.tester.tap(byText("Save Record"));
  waitForRequest(app, "POST", "/feed-records");
  const json record = sent(app, "POST", "/feed-records").at(0).json();
  // The key itself must be absent; a null group would not pass.
  EXPECT_FALSE(record.contains("group_id"));
  EXPECT_EQ(record["feed_lot_id"], 7);
  EXPECT_EQ(record["feed_type"], "grower");
}

TEST(FeedUsageForm, AReloadKeepsTheUsersLotAndALateAnswerForAnotherLotIsDropped) {
  testsupport::AppHarness app("farmer");
  serveForm(app);
  // Replaces the quick answer from serveForm, so that lot 7's figure arrives after the user has
  // already moved on to another lot.
  app.server.on("GET", api("/feed-lots/7/analytics"), [](const RecordedRequest&) {
    return Reply::json({{"remaining_kg", 40}}).after(std::chrono::milliseconds(600));
  });
  app.go("/farms/5/feed-records/new?feed_lot_id=8");
  app.waitForText("Remaining for this lot (before this entry): 12.50 kg");
  app.tester.select(byFieldLabel("Feed lot"), "Farm mash");  // its remaining figure comes late
  app.tester.select(byFieldLabel("Feed lot"), "Layer pellets");
  app.waitForText("Remaining for this lot (before this entry): 12.50 kg");
  // Long enough in real time for the late answer to arrive.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
       std::chrono::steady_clock::now() < until;)
    app.tester.pump();
  // The 900 ms of pumping outlast the 600 ms delay. Checked any earlier, this would hold simply
  // because lot 7's figure had not come in yet.
  app.tester.expectText("Remaining for this lot (before this entry): 12.50 kg");
  EXPECT_FALSE(app.tester.exists(byTextContaining("40.00 kg")));
  app.tester.select(byFieldLabel("Feed lot"), "None — standalone entry");
  app.tester.pumpUntilSettled();
  EXPECT_FALSE(app.tester.exists(byTextContaining("Remaining for this lot")));

  // Back from the feed lots page the lot list reloads; the farmer's choice stays.
  app.tester.select(byFieldLabel("Feed lot"), "Farm mash");
  app.tester.tap(byText("Feed lots"));
  app.waitForText("Layer pellets");  // the lots page lists them
  app.router().pop();
  // The three list requests are the form's first load, the lots page, and the form's reload after
  // the return.
  app.tester.pumpUntil([&] { return sent(app, "GET", "/feed-lots").size() == 3; });
  app.tester.pumpUntilSettled();
  app.tester.expectText("Required by feed lot “Farm mash”");
  // Lot 7 is still served with the 600 ms delay, so its figure is waited for and not expected at
  // once.
  app.waitForText("Remaining for this lot (before this entry): 40.00 kg");
}

TEST(FeedUsageForm, ValidatesTypeQuantityCostAndTheLotsGroup) {
  testsupport::AppHarness app("farmer");
  serveForm(app);
  app.server.onJson("GET", api("/recording-groups"), json::array());  // the lot's groups are not the farm's
  json lots = kLots;
  // Index 1 is lot 8. The change goes into a copy, as kLots is shared by the other tests.
  lots["items"][1]["feed_type"] = "pellet mix";  // not one of the five types
  app.server.onJson("GET", api("/feed-lots"), lots);
  app.go("/farms/5/feed-records/new");
  app.waitForText("Link to feed lot (optional)");
  // The single press of Save below must report three problems together: no quantity, a negative
  // cost and no feed type.
  app.tester.enterText(byFieldLabel("Cost per Unit"), "-2");
  app.tester.tap(byText("Save Record"));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Quantity Used (kg) *")), "Required");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Cost per Unit")), "Invalid cost");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Feed Type *")), "Required");
  app.tester.select(byFieldLabel("Feed lot"), "Layer pellets");
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Feed Type *")), std::nullopt);  // the lot's type is taken
  app.tester.enterText(byFieldLabel("Quantity Used (kg) *"), "1");
  // An emptied cost is accepted, unlike the -2 before it, so the record can now be saved.
  app.tester.enterText(byFieldLabel("Cost per Unit"), "");
  app.tester.tap(byText("Save Record"));
  waitForRequest(app, "POST", "/feed-records");
  EXPECT_EQ(sent(app, "POST", "/feed-records").at(0).json()["group_id"], 9);  // chosen by the lot, not offered
  EXPECT_EQ(sent(app, "POST", "/feed-records").at(0).json()["feed_type"], "pellet mix");
  // Exactly one record also shows that the first, refused save sent nothing.
  EXPECT_TRUE(sent(app, "POST", "/feed-records").size() == 1);
}

// A group lot's entry carries the group the lot chose, although the farm's
// groups do not list it: whichever of the two loads answers first, and after
// a return from the groups page.
TEST(FeedUsageForm, AGroupLotKeepsItsGroupWhateverAnswersFirst) {
  for (const bool groupsFirst : {true, false}) {
    SCOPED_TRACE(groupsFirst ? "groups first" : "lots first");
    testsupport::AppHarness app("farmer");
    serveForm(app);
    // One load answers at once and the other 300 ms later, which fixes their order. With
    // groupsFirst the delays are 0 for the groups and 300 for the lots, otherwise the reverse.
    const auto late = std::chrono::milliseconds(groupsFirst ? 0 : 300);
    const auto lotsLate = std::chrono::milliseconds(groupsFirst ? 300 : 0);
    app.server.on("GET", api("/recording-groups"), [late](const RecordedRequest&) {
      // Only House A (id 2) is listed, so neither of the lot's groups, 9 and 4, is known to the
      // farm.
      return Reply::json(json::array({{{"id", 2}, {"name", "House A"}}})).after(late);
    });
    app.server.on("GET", api("/feed-lots"),
                  [lotsLate](const RecordedRequest&) { return Reply::json(kLots).after(lotsLate); });
    app.go("/farms/5/feed-records/new?feed_lot_id=8");
    app.waitForText("Recording group (required for this lot)");
    app.waitForText("Manage groups");  // the groups have loaded
    app.settle();
    app.tester.enterText(byFieldLabel("Quantity Used (kg) *"), "2");
    app.tester.tap(byText("Save Record"));
    waitForRequest(app, "POST", "/feed-records");
    EXPECT_EQ(sent(app, "POST", "/feed-records").at(0).json()["group_id"], 9);

    // Saved, the form left; opened again and back from the groups page it saves the same way.
    app.go("/farms/5/feed-records/new?feed_lot_id=8");
    app.waitForText("Recording group (required for this lot)");
    app.waitForText("Manage groups");
    app.settle();
    app.tester.tap(byText("Manage groups"));
    app.waitForText("Recording groups");
    app.settle();
    // Taken once the groups page has settled, so that its own requests are in the count and before
    // + 1 can only be met by the form's reload.
    const auto before = sent(app, "GET", "/recording-groups").size();
    app.router().pop();
    // This sees the request go out, not its answer. The loop below covers the answer with its
    // delay plus 200 ms: 200 ms in the first round, 500 ms in the second.
    waitForRequest(app, "GET", "/recording-groups", before + 1);
    // Long enough in real time for the reload's answer to arrive.
    for (auto until = std::chrono::steady_clock::now() + late + std::chrono::milliseconds(200);
         std::chrono::steady_clock::now() < until;)
      app.tester.pump();
    app.settle();
    app.tester.enterText(byFieldLabel("Quantity Used (kg) *"), "3");
    app.tester.tap(byText("Save Record"));
    // The first save stays in the record, so the second one is awaited as number 2 and read at
    // index 1.
    waitForRequest(app, "POST", "/feed-records", 2);
    EXPECT_EQ(sent(app, "POST", "/feed-records").at(1).json()["group_id"], 9);
  }
}

// The days a farmer picks for a new lot are the days stored and shown, in
// zones east and west of UTC.
TEST(FeedLotForm, ANewLotKeepsItsPickedDaysInEveryZone) {
  for (const char* zoneName : {"Africa/Blantyre", "America/Bogota"}) {
    SCOPED_TRACE(zoneName);
    ZoneScope zone(zoneName);
    testsupport::AppHarness app("farmer");
    // Stands in for the back end's storage: POST appends the body as received and GET lists it, so
    // the card checked at the end is built from exactly what the form sent.
    std::vector<json> lots;
    app.server.on("GET", api("/feed-lots"), [&](const RecordedRequest&) { return Reply::json({{"items", lots}}); });
    app.server.on("POST", api("/feed-lots"), [&](const RecordedRequest& r) {
      lots.push_back(r.json());
      return Reply::json(r.json(), 201);
    });
    app.server.onJson("GET", api("/recording-groups"), kGroups);
    app.go("/farms/5/feed-lots");
    app.waitForText("No feed lots yet");
    // The empty list shows this label twice, so one of them has to be picked.
    app.tester.tap(byText("Add feed lot").first());
    app.waitForText("New feed lot");
    app.tester.enterText(byFieldLabel("Feed name *"), "Layer mash");
    app.tester.enterText(byFieldLabel("Total quantity (kg) *"), "50");
    pickDay(app, byText("Usage start *"), {2025, 3, 5});
    // The end day is optional: "Planned end date" is tapped first, and only then is "Usage end"
    // used to open the picker.
    app.tester.tap(byText("Planned end date"));
    app.tester.pumpUntilSettled();
    // Mar 1 is before the start on Mar 5, so this save must stop in the form with nothing posted.
    pickDay(app, byText("Usage end"), {2025, 3, 1});
    app.tester.tap(byText("Save feed lot"));
    app.tester.pumpUntilSettled();
    app.tester.expectText(kUsageEndBeforeStart);
    EXPECT_TRUE(sent(app, "POST", "/feed-lots").empty());

    pickDay(app, byText("Usage end"), {2025, 3, 30});
    app.tester.tap(byText("Groups"));
    app.tester.pumpUntilSettled();
    // The scope is now "Groups" but no group is ticked, which is refused with a message of its
    // own.
    app.tester.tap(byText("Save feed lot"));
    app.waitForText("Select at least one recording group");
    app.waitForText("House C");
    // House C (9) is tapped before House A (2), and group_ids is expected as 9, 2: the order of
    // the taps, not that of the list.
    app.tester.tap(byText("House C"));
    app.tester.tap(byText("House A"));
    app.tester.tap(byText("Save feed lot"));
    waitForRequest(app, "POST", "/feed-lots");
    const json body = sent(app, "POST", "/feed-lots").at(0).json();
    // The start is the first second of its day and the end the last second of its day, both in UTC
    // and the same in both zones. Local midnight in Blantyre would have given 22:00 on Mar 4
    // instead.
    EXPECT_EQ(body["usage_start"], "2025-03-05T00:00:00.000Z");
    EXPECT_EQ(body["usage_end"], "2025-03-30T23:59:59.000Z");
    EXPECT_EQ(body["group_ids"], json({9, 2}));
    // The test never touches the feed type, so this is the form's preset value.
    EXPECT_EQ(body["feed_type"], "layer");
    app.waitForText(
        "Selected groups · 50.0 kg · Mar 5, 2025 → Mar 30, 2025");  // the kilograms as the back end sent them
  }
}

}  // namespace
}  // namespace hub::farm_records::records_test
