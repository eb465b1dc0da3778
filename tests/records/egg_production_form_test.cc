// The egg production form (whole farm, by group, one record, a whole day)
// and its edit page, against the fake back end.

#include "records_app.h"

#include "engine/async/uncaught.h"
#include "features/farm_records/data/record_field_values.h"

namespace hub::farm_records::testing {
namespace {

using namespace engine;

TEST(EggProductionForm, ANewWholeFarmRecordStartsWithTheDefaultPricesAndPostsEveryKey) {
  RecordsApp t;
  // M has a default price and S is null, which has to leave the field for S empty.
  t.server.onJson("GET", kApi + "/profile", {{"default_egg_price_m_mwk", 50}, {"default_egg_price_s_mwk", nullptr}});
  t.groups(json::array());
  t.server.onJson("POST", kLogs, {{"id", 70}}, 201);
  t.open("/farms/5/egg-production/new");
  t.waitFor("Egg Production Record");
  // The default prices come from a separate profile request and may arrive after the title is
  // shown, so the test waits for the value itself.
  t.tester.pumpUntil([&] { return t.tester.fieldText(byFieldLabel("M")) == "50"; });
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("S")), "");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Date *")), todayDayText());
  t.tester.expectText("By group (set up first)");
  t.tester.expectText("Set up groups");

  t.tester.enterText(byFieldLabel("Eggs Collected *"), "120");
  // Prices are trimmed before they are read: " 45 " is sent as 45.0.
  t.tester.enterText(byFieldLabel("XL"), " 45 ");
  t.tester.tap(byText("Save Record"));
  t.waitForRequests("POST", kLogsPath);
  const json body = t.sent("POST", kLogsPath).at(0).json();
  // The exact set of keys is checked. Those for feed, weather and mortality go along although
  // nothing was typed for them, and group_id must be missing for the whole farm.
  EXPECT_EQ(keysOf(body), json::parse(R"(["activities","egg_price_l_mwk","egg_price_m_mwk","egg_price_s_mwk",
      "egg_price_xl_mwk","egg_size_l","egg_size_m","egg_size_s","egg_size_xl","eggs_broken","eggs_collected",
      "eggs_sold","eggs_stored","farm_id","feed_batch_id","feed_brand","feed_cost_per_unit","feed_quantity",
      "feed_type","feeding_method","humidity","log_date","mortality_count","mortality_reason","notes","observations",
      "temperature","weather_conditions"])"));
  EXPECT_EQ(body["eggs_collected"], 120);
  // An empty count goes out as 0 but an empty price as null, which keeps a missing price apart
  // from a price of zero.
  EXPECT_EQ(body["eggs_broken"], 0);
  EXPECT_EQ(body["egg_size_s"], 0);
  EXPECT_EQ(body["egg_price_m_mwk"], 50.0);
  EXPECT_EQ(body["egg_price_xl_mwk"], 45.0);
  EXPECT_TRUE(body["egg_price_s_mwk"].is_null());
  EXPECT_EQ(body["log_date"], todayDayText() + "T00:00:00.000");
  EXPECT_EQ(body["farm_id"], 5);
  EXPECT_EQ(body["mortality_count"], 0);
  EXPECT_TRUE(body["notes"].is_null());
  t.waitUntilClosed();
  t.tester.expectText("Egg production record saved");
}

TEST(EggProductionForm, CountsAndPricesThatDoNotReadAreRefusedUnderTheirFields) {
  RecordsApp t;
  t.groups(json::array());
  t.open("/farms/5/egg-production/new");
  t.waitFor("Save Record");
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  // A required count left empty has a message of its own; a negative or partly numeric count is an
  // invalid number, and prices have their own wording. Optional counts are checked too.
  for (const Case& c : {Case{"Eggs Collected *", "", "Required"}, Case{"Eggs Collected *", "-3", "Invalid number"},
                        Case{"Eggs Collected *", "12a", "Invalid number"}, Case{"S", "abc", "Invalid price"},
                        Case{"Eggs Sold", "many", "Invalid number"}}) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.text);
    // One form serves all the cases, so the fields are put back to valid values before one is
    // spoilt. Otherwise a mistake from the previous case would still be there.
    t.tester.enterText(byFieldLabel("Eggs Collected *"), "10");
    t.tester.enterText(byFieldLabel("S"), "");
    t.tester.enterText(byFieldLabel("Eggs Sold"), "");
    t.tester.enterText(byFieldLabel(c.field), c.text);
    t.tester.tap(byText("Save Record"));
    t.tester.pumpUntilSettled();
    EXPECT_EQ(t.tester.errorTextOf(byFieldLabel(c.field)), c.message);
  }
  // None of the five presses may have sent anything.
  EXPECT_TRUE(t.sent("POST", kLogsPath).empty());
}

TEST(EggProductionForm, EditingARecordKeepsItsOtherKeysAndSendsNoServerOnes) {
  RecordsApp t;
  t.groups(json::array());
  // The stored record mixes keys the form edits, keys it merely carries along, such as notes and
  // feed_quantity, and keys that belong to the server, such as created_at and group_name.
  t.server.onJson("GET", kLogs + "/33",
                  {{"id", 33},
                   {"farm_id", 5},
                   {"log_date", "2025-03-05T00:00:00"},
                   {"eggs_collected", 80},
                   {"egg_price_l_mwk", 60.5},
                   {"feed_quantity", 4.5},
                   {"notes", "wet litter"},
                   {"mortality_count", 2},
                   {"created_at", "x"},
                   {"updated_at", "y"},
                   {"group_name", "z"},
                   {"is_synced", true},
                   {"sync_timestamp", 1}});
  t.server.onJson("PUT", kLogs + "/33", {{"id", 33}});
  t.open("/farms/5/egg-production/33");
  t.waitFor("Edit egg production");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Date *")), "2025-03-05");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs Collected *")), "80");
  // Neither key is in the stored record: a missing count shows as 0, a missing price stays empty.
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs Sold")), "0");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("L")), "60.5");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("S")), "");
  t.tester.expectNoText("Record for");
  t.tester.expectNoText("Set up groups");
  t.tester.enterText(byFieldLabel("Eggs Sold"), "30");
  t.tester.tap(byText("Update record"));
  t.waitForRequests("PUT", kLogsPath + "/33");
  const json body = t.sent("PUT", kLogsPath + "/33").at(0).json();
  // An update leaves out farm_id, which a create does send, together with the id and the keys the
  // server keeps.
  for (const char* gone : {"id", "farm_id", "created_at", "updated_at", "group_name", "is_synced", "sync_timestamp"})
    EXPECT_FALSE(body.contains(gone)) << gone;
  // Carried over from the loaded record; nothing was typed for them, and they must not fall back
  // to null or 0.
  EXPECT_EQ(body["feed_quantity"], 4.5);
  EXPECT_EQ(body["notes"], "wet litter");
  EXPECT_EQ(body["mortality_count"], 2);
  EXPECT_EQ(body["eggs_sold"], 30);
  EXPECT_EQ(body["egg_price_l_mwk"], 60.5);
  // Written anew from the date field, hence the milliseconds that the loaded value did not have.
  EXPECT_EQ(body["log_date"], "2025-03-05T00:00:00.000");
  t.waitUntilClosed();
}

TEST(EggProductionForm, TheEditPageShowsAFailureOrAnAnswerThatIsNoRecordWithRetry) {
  RecordsApp t;
  t.groups(json::array());
  // Three answers follow one another for the same address: a 404, an array where an object is
  // expected, and at last a record. Each is swapped in before the next tap on Try Again, so the
  // page only gets on if the retry really loads again.
  t.server.onJson("GET", kLogs + "/34", {{"detail", "Daily log not found"}}, 404);
  t.open("/farms/5/egg-production/34");
  t.tester.pumpUntil([&] { return t.tester.exists(byTextContaining("404")); }, std::chrono::seconds(3));
  t.server.onJson("GET", kLogs + "/34", json::array());
  t.tester.tap(byTextContaining("Try Again"));
  t.waitFor("Invalid response");
  t.server.onJson("GET", kLogs + "/34", {{"id", 34}, {"eggs_collected", 3}});
  t.tester.tap(byTextContaining("Try Again"));
  t.waitFor("Update record");
}

TEST(EggProductionForm, AGroupRecordWhoseGroupsFailToLoadShowsItselfAndKeepsItsGroup) {
  RecordsApp t;
  // Without the groups there are no rows to open the record in, so it falls back to the single
  // form. The label tells them apart: "Eggs Collected *" belongs to the single form, "Eggs
  // collected" to a group row.
  t.server.onJson("GET", kApi + "/recording-groups", {{"detail", "down"}}, 503);
  t.server.onJson("GET", kLogs + "/40",
                  {{"id", 40}, {"group_id", 2}, {"log_date", "2025-03-01T00:00:00"}, {"eggs_collected", 9}});
  t.server.onJson("PUT", kLogs + "/40", {{"id", 40}});
  t.open("/farms/5/egg-production/40");
  t.waitFor("Update record");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Date *")), "2025-03-01");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs Collected *")), "9");
  t.tester.tap(byText("Update record"));
  t.waitForRequests("PUT", kLogsPath + "/40");
  const json body = t.sent("PUT", kLogsPath + "/40").at(0).json();
  // The group has to survive the save, or the record would turn into one for the whole farm.
  EXPECT_EQ(body["group_id"], 2);
  EXPECT_EQ(body["eggs_collected"], 9);
  EXPECT_EQ(body["log_date"], "2025-03-01T00:00:00.000");
}

TEST(EggProductionForm, AGroupRecordOpensInItsGroupRowAndSavesThroughTheGroupSave) {
  RecordsApp t;
  t.groups(threeGroups());
  t.server.onJson("GET", kLogs + "/40",
                  {{"id", 40}, {"group_id", 2}, {"log_date", "2025-03-01T00:00:00"}, {"eggs_collected", 9}});
  t.server.onJson("PUT", kLogs + "/40", {{"id", 40}});
  t.server.onJson("POST", kLogs, {{"id", 41}}, 201);
  t.open("/farms/5/egg-production/40");
  t.waitFor("Enter eggs per group. Totals are calculated for the day.");
  // Rows follow the order of the groups, with ids 1, 2 and 3, so index 1 is group 2, whose record
  // was opened. The other rows start at 0.
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(1)), "9");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(0)), "0");
  t.tester.enterText(byFieldLabel("Eggs collected").at(2), "4");
  t.tester.tap(byText("Update record"));
  t.waitForRequests("POST", kLogsPath);
  // Group 2 has a record and is updated, group 3 was just filled in and is created, and group 1,
  // still at zero, is not written at all.
  EXPECT_EQ(t.writes(), (std::vector<std::string>{"PUT /daily-logs/40", "POST /daily-logs"}));
  EXPECT_EQ(t.sent("POST", kLogsPath).at(0).json()["group_id"], 3);
  t.waitUntilClosed();
}

TEST(EggProductionForm, ANewDayByGroupPostsOneBatchThenLooksTheDayUpAndOffersAListing) {
  RecordsApp t;
  t.groups(threeGroups());
  t.server.onJson("POST", kLogs + "/batch", {{"created", 3}}, 201);
  // One entry lacks a group_id, which must not keep the listing dialog from opening.
  t.server.onJson("GET", kLogs + "/by-date", {{"entries", {{{"id", 91}, {"group_id", 1}}, {{"id", 92}}}}});
  t.open("/farms/5/egg-production/new");
  t.waitFor("By group (3)");
  t.tester.expectText("Manage groups");
  t.tester.tap(byText("By group (3)"));
  t.waitFor("Enter eggs per group. Totals are calculated for the day.");
  t.tester.expectNoText("Record for");
  t.tester.enterText(byFieldLabel("Eggs collected").at(0), "12");
  t.tester.enterText(byFieldLabel("Eggs collected").at(1), "8");
  t.tester.pumpUntilSettled();
  // 12 + 8. A count that does not read is left out of the running total, so typing abc in the
  // second row takes it back to 12.
  t.tester.expectText("20");
  t.tester.enterText(byFieldLabel("Eggs collected").at(1), "abc");
  t.tester.pumpUntilSettled();
  t.tester.expectText("12");
  t.tester.tap(byText("Save record"));
  t.tester.pumpUntilSettled();
  EXPECT_EQ(t.tester.errorTextOf(byFieldLabel("Eggs collected").at(1)), "Invalid number");
  // One unreadable row holds back the whole batch, not just its own entry.
  EXPECT_TRUE(t.sent("POST", kLogsPath + "/batch").empty());

  t.tester.enterText(byFieldLabel("Eggs collected").at(1), "0");
  t.tester.tap(byText("Save record"));
  t.waitFor("List on marketplace?");
  const json batch = t.sent("POST", kLogsPath + "/batch").at(0).json();
  const std::string day = todayDayText() + "T00:00:00.000";
  EXPECT_EQ(batch["log_date"], day);
  // A new day sends an entry for all three groups, even those at 0. Editing a stored day differs:
  // there an empty group without a record is skipped.
  ASSERT_EQ(batch["entries"].size(), 3u);
  // An entry has fewer keys than a single record: farm, notes, weather and all feed keys but the
  // quantity are gone, and group_id is added.
  EXPECT_EQ(keysOf(batch["entries"][0]), json::parse(R"(["egg_price_l_mwk","egg_price_m_mwk","egg_price_s_mwk",
      "egg_price_xl_mwk","egg_size_l","egg_size_m","egg_size_s","egg_size_xl","eggs_broken","eggs_collected",
      "eggs_sold","eggs_stored","feed_quantity","group_id","log_date","mortality_count"])"));
  EXPECT_EQ(batch["entries"][0]["group_id"], 1);
  EXPECT_EQ(batch["entries"][0]["eggs_collected"], 12);
  EXPECT_EQ(batch["entries"][2]["group_id"], 3);
  EXPECT_EQ(batch["entries"][2]["eggs_collected"], 0);
  // The answer to the batch holds just a count, so the day is looked up afterwards to get at the
  // ids of its records, one of which a listing needs.
  const auto lookups = t.sent("GET", kLogsPath + "/by-date");
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].queryParam("log_date"), day);
  // The batch first, then the look-up.
  std::vector<std::string> order;
  for (const auto& r : t.server.requests())
    if (r.path == kLogs + "/batch" || r.path == kLogs + "/by-date") order.push_back(r.method);
  EXPECT_EQ(order, (std::vector<std::string>{"POST", "GET"}));

  t.tester.tap(byText("Skip"));
  t.waitUntilClosed();
  // Skip closes the form without creating a draft listing.
  EXPECT_TRUE(t.server.requestsTo("POST", "/api/v1/marketplace/products/draft-from-log").empty());
}

TEST(EggProductionForm, ADayByGroupIsPostedOnceWhileItsLookUpAndDialogAreStillToCome) {
  RecordsApp t;
  t.groups(threeGroups());
  t.server.onJson("POST", kLogs + "/batch", json::object(), 201);
  // The delay leaves a gap between the stored batch and the dialog in which Save can be pressed
  // once more.
  t.server.on("GET", kLogs + "/by-date", [](const RecordedRequest&) {
    return Reply::json({{"entries", {{{"id", 91}}}}}).after(std::chrono::milliseconds(400));
  });
  t.open("/farms/5/egg-production/new");
  t.waitFor("By group (3)");
  t.tester.tap(byText("By group (3)"));
  t.waitFor("Save record");
  t.tester.enterText(byFieldLabel("Eggs collected").at(0), "12");
  // Both presses go to the same element in direct succession, so the second does not depend on the
  // button having been redrawn as disabled. The form itself has to ignore it.
  auto& save = t.tester.primitive(byText("Save record"));
  save.tap();
  save.tap();
  t.waitForRequests("GET", kLogsPath + "/by-date");
  // The batch is stored and the look-up is on its way: Save stays busy.
  EXPECT_FALSE(t.tester.isEnabled(byText("Save record")));
  // A third press, this time during the look-up, must not post the day again.
  t.tester.tap(byText("Save record"));
  t.waitFor("List on marketplace?");
  EXPECT_EQ(t.sent("POST", kLogsPath + "/batch").size(), 1u);
  t.tester.tap(byText("Skip"));
  t.waitUntilClosed();
  // Counted again after the form has closed, in case a batch was sent late.
  EXPECT_EQ(t.sent("POST", kLogsPath + "/batch").size(), 1u);
}

TEST(EggProductionForm, TheListingDialogPostsWhatWasTypedAndOpensTheMarketplace) {
  RecordsApp t;
  t.groups(threeGroups());
  t.server.onJson("POST", kLogs + "/batch", json::object(), 201);
  t.server.onJson("GET", kLogs + "/by-date", {{"entries", {{{"id", 91}}}}});
  t.server.onJson("POST", "/api/v1/marketplace/products/draft-from-log", {{"name", "Fresh eggs"}}, 201);
  t.open("/farms/5/egg-production/new");
  t.waitFor("By group (3)");
  t.tester.tap(byText("By group (3)"));
  t.waitFor("Save record");
  // Nothing was typed, so all counts are zero; the day is posted and the listing offered all the
  // same.
  t.tester.tap(byText("Save record"));
  t.waitFor("List on marketplace?");
  t.tester.enterText(byFieldLabel("Listing name"), "Fresh eggs");
  t.tester.enterText(byFieldLabel("Quantity"), "30");
  t.tester.enterText(byFieldLabel("Price per unit (MWK)"), "120");
  t.tester.tap(byText("Create listing"));
  t.waitForRequests("POST", "/marketplace/products/draft-from-log");
  // Compared as text and not as parsed JSON, which also fixes the order of the keys and the form
  // of the numbers: 30 and 120 go out as 30.0 and 120.0. The log_id is the 91 from the look-up.
  EXPECT_EQ(t.sent("POST", "/marketplace/products/draft-from-log").at(0).body,
            R"({"log_id":91,"name":"Fresh eggs","quantity":30.0,"price_per_unit":120.0})");
  t.tester.pumpUntil([&] { return t.router().location() == "/marketplace"; });
  t.tester.expectText("Listing submitted: Fresh eggs");
  // The saved form is not left behind to be saved again.
  t.router().pop();
  t.tester.pumpUntilSettled();
  EXPECT_TRUE(t.closed());
}

TEST(EggProductionForm, AFailedBatchKeepsTheInputsAndAnEmptyLookUpClosesWithoutADialog) {
  RecordsApp t;
  t.groups(threeGroups());
  // The batch fails at first; the answer is swapped for a success further down, so the same form
  // is saved a second time with the inputs it kept.
  t.server.onJson("POST", kLogs + "/batch", {{"detail", "busy"}}, 500);
  // A day without entries gives no record to base a listing on, so the form closes straight after
  // the look-up.
  t.server.onJson("GET", kLogs + "/by-date", {{"entries", json::array()}});
  t.open("/farms/5/egg-production/new");
  t.waitFor("By group (3)");
  t.tester.tap(byText("By group (3)"));
  t.waitFor("Save record");
  t.tester.enterText(byFieldLabel("Eggs collected").at(2), "7");
  t.tester.tap(byText("Save record"));
  t.tester.pumpUntil([&] { return t.tester.exists(byTextContaining("Error: ")); });
  EXPECT_FALSE(t.closed());
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(2)), "7");
  EXPECT_TRUE(t.tester.isEnabled(byText("Save record")));

  t.server.onJson("POST", kLogs + "/batch", json::object(), 201);
  t.tester.tap(byText("Save record"));
  t.waitUntilClosed();
  t.tester.expectNoText("List on marketplace?");
}

TEST(EggProductionForm, ReturningFromTheGroupsPageKeepsWhatWasTypedForGroupsThatRemain) {
  RecordsApp t;
  // The handler answers with the current value of this variable. It changes while the groups page
  // is open: A goes, B stays and C is new, so B moves from the second row to the first.
  json groups = json::array({{{"id", 1}, {"name", "A"}}, {{"id", 2}, {"name", "B"}}});
  t.server.on("GET", kApi + "/recording-groups", [&](const RecordedRequest&) { return Reply::json(groups); });
  t.server.onJson("GET", kApi + "/profile", {{"default_egg_price_s_mwk", 40}});
  t.open("/farms/5/egg-production/new");
  t.waitFor("By group (2)");
  t.tester.tap(byText("By group (2)"));
  t.waitFor("Save record");
  t.tester.enterText(byFieldLabel("Eggs collected").at(1), "12");
  // The label S occurs twice in a row, first for the number of eggs and then for the price, so row
  // i has them at 2i and 2i + 1. B is row 1, hence index 3.
  t.tester.enterText(byFieldLabel("S").at(3), "45");  // B's price of size S
  t.tester.tap(byText("Manage groups"));
  t.waitFor("Recording groups");
  groups = json::array({{{"id", 2}, {"name", "B"}}, {{"id", 3}, {"name", "C"}}});
  t.router().pop();
  // Three reads are expected: the form's first one, that of the groups page, and the form's again
  // on return.
  t.waitForRequests("GET", kFarmPath + "/recording-groups", 3);
  t.waitFor("C");
  t.tester.expectNoText("A");
  // Inputs belong to the group and not to the row position: B takes its 12 eggs and its price of
  // 45 along to row 0, while C starts with 0 eggs and the default price of 40.
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(0)), "12");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("S").at(1)), "45");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(1)), "0");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("S").at(3)), "40");
}

// Farm 5 with groups A, B, C and a day whose records are those of A and C.
struct GroupDay {
  RecordsApp t;
  // Counts the saves of C's record, and only when failFirstPutOfC is set, since the condition in
  // the handler stops before the increment otherwise.
  int puts = 0;
  explicit GroupDay(bool failFirstPutOfC = false) {
    t.groups(threeGroups());
    t.server.onJson("GET", kLogs + "/21",
                    {{"id", 21},
                     {"group_id", 1},
                     {"log_date", "2025-03-05T00:00:00"},
                     {"eggs_collected", 10},
                     {"egg_price_s_mwk", 45},
                     {"notes", "A"}});
    t.server.onJson("GET", kLogs + "/23",
                    {{"id", 23},
                     {"group_id", 3},
                     {"log_date", "2025-03-05T00:00:00"},
                     {"eggs_collected", 30},
                     {"created_at", "x"}});
    t.server.onJson("PUT", kLogs + "/21", {{"id", 21}});
    // The handler keeps a pointer to this object for its counter, so a GroupDay must not be copied
    // or moved once it is built.
    t.server.on("PUT", kLogs + "/23", [this, failFirstPutOfC](const RecordedRequest&) {
      if (failFirstPutOfC && puts++ == 0) return Reply::json({{"detail", "Server busy"}}, 500);
      return Reply::json({{"id", 23}});
    });
    // Echoes the posted record with id 77 added. The page takes the new id from this answer, and a
    // later save of the same row goes to the PUT registered below.
    t.server.on("POST", kLogs, [](const RecordedRequest& r) {
      json stored = r.json();
      stored["id"] = 77;
      return Reply::json(stored, 201);
    });
    t.server.onJson("PUT", kLogs + "/77", {{"id", 77}});
    // The ids are given as 23,21, against the order of the groups, so rows or saves that merely
    // followed the address would come out wrong.
    t.open("/farms/5/egg-production/edit-day?date=2025-03-05&ids=23,21");
    t.waitFor("Update record");
  }
};

TEST(EggProductionDayEdit, GroupRowsAreFilledAndSavedInGroupOrderWithANewRecordForANewlyFilledGroup) {
  GroupDay day;
  auto& t = day.t;
  t.tester.expectText("Edit egg production");
  t.tester.expectText(
      "All recording groups are listed below—same as when adding. Edit any row; empty groups stay at "
      "zero until you save.");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Date *")), "2025-03-05");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(0)), "10");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(1)), "0");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs collected").at(2)), "30");
  // Prices alone are no production.
  t.tester.enterText(byFieldLabel("S").at(3), "50");
  t.tester.enterText(byFieldLabel("Eggs collected").at(0), "11");
  t.tester.tap(byText("Update record"));
  t.waitUntilClosed();
  // Group order, A before C. B is skipped because its row holds only a price, while C is written
  // although nothing in its row was changed.
  EXPECT_EQ(t.writes(), (std::vector<std::string>{"PUT /daily-logs/21", "PUT /daily-logs/23"}));
  const json a = t.sent("PUT", kLogsPath + "/21").at(0).json();
  EXPECT_EQ(a["eggs_collected"], 11);
  // A group row saves the other keys of its stored record too, not just the ones it shows.
  EXPECT_EQ(a["notes"], "A");
  EXPECT_EQ(a["group_id"], 1);
  EXPECT_FALSE(t.sent("PUT", kLogsPath + "/23").at(0).json().contains("created_at"));
  t.tester.expectText("Egg production updated (by group)");
}

TEST(EggProductionDayEdit, ANewlyFilledGroupIsPostedAndARetryAfterAFailureUpdatesItInsteadOfPostingAgain) {
  GroupDay day(true);
  auto& t = day.t;
  t.tester.enterText(byFieldLabel("Eggs collected").at(1), "5");
  t.tester.tap(byText("Update record"));
  t.tester.pumpUntil([&] { return t.tester.exists(byTextContaining("Error: ")); });
  EXPECT_FALSE(t.closed());
  // The saves run in group order, so B's record already exists on the server when C fails. The
  // failure does not undo it.
  EXPECT_EQ(t.writes(), (std::vector<std::string>{"PUT /daily-logs/21", "POST /daily-logs", "PUT /daily-logs/23"}));
  const json posted = t.sent("POST", kLogsPath).at(0).json();
  EXPECT_EQ(posted["group_id"], 2);
  EXPECT_EQ(posted["eggs_collected"], 5);
  EXPECT_EQ(posted["log_date"], "2025-03-05T00:00:00.000");
  EXPECT_EQ(posted["farm_id"], 5);

  t.tester.tap(byText("Update record"));
  t.waitUntilClosed();
  // The retry goes through all three rows again, but B now has the id 77 from the first attempt
  // and is updated, so no second record arises for it.
  EXPECT_EQ(t.writes(), (std::vector<std::string>{"PUT /daily-logs/21", "POST /daily-logs", "PUT /daily-logs/23",
                                                  "PUT /daily-logs/21", "PUT /daily-logs/77", "PUT /daily-logs/23"}));
  EXPECT_EQ(t.sent("PUT", kLogsPath + "/77").at(0).json()["eggs_collected"], 5);
}

TEST(EggProductionDayEdit, DaysThatCannotBeEditedHereSayWhyAndClose) {
  struct Case {
    json groups;
    json entries;
    const char* message;
  };
  // In the first case one entry has no group_id and so counts as whole farm, while the other
  // belongs to group 1. In the second the entry has a group but the farm has none set up. In the
  // third the day is empty.
  const Case cases[] = {
      {threeGroups(),
       {{{"id", 1}, {"log_date", "2025-03-05T00:00:00"}},
        {{"id", 2}, {"group_id", 1}, {"log_date", "2025-03-05T00:00:00"}}},
       "This day has both whole-farm and group entries. Edit each row from the daily list."},
      {json::array(),
       {{{"id", 2}, {"group_id", 1}}},
       "Configure recording groups under Manage groups to edit these entries."},
      {threeGroups(), json::array(), "No entries for this day"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RecordsApp t;
    t.groups(c.groups);
    t.server.onJson("GET", kLogs + "/by-date", {{"entries", c.entries}});
    // No id reads as a number, so the day is looked up by its date.
    t.open("/farms/5/egg-production/edit-day?date=2025-03-05&ids=x,%20");
    t.waitUntilClosed();
    // The page closes by itself, so its message has to remain visible on the page beneath.
    t.tester.expectText(c.message);
    ASSERT_EQ(t.sent("GET", kLogsPath + "/by-date").size(), 1u);
    // This look-up passes the plain day as date, whereas the one after a new batch passes log_date
    // with a time.
    EXPECT_EQ(t.sent("GET", kLogsPath + "/by-date")[0].queryParam("date"), "2025-03-05");
    EXPECT_TRUE(t.writes().empty());
  }
}

TEST(EggProductionDayEdit, AWholeFarmDayEditsItsRecordAndAFailedLoadCloses) {
  {
    RecordsApp t;
    // The farm has groups but record 12 belongs to none: the record decides which form opens, not
    // the farm.
    t.groups(threeGroups());
    t.server.onJson("GET", kLogs + "/12", {{"id", 12}, {"log_date", "2025-03-05T00:00:00"}, {"eggs_collected", 44}});
    t.server.onJson("PUT", kLogs + "/12", {{"id", 12}});
    t.open("/farms/5/egg-production/edit-day?date=2025-03-05&ids=12");
    t.waitFor("Update record");
    EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs Collected *")), "44");
    t.tester.tap(byText("Update record"));
    t.waitUntilClosed();
    EXPECT_EQ(t.writes(), (std::vector<std::string>{"PUT /daily-logs/12"}));
  }
  {
    // Without its groups the day cannot be shown as stored: no empty entry
    // that would add a second record for it.
    RecordsApp t;
    t.server.onJson("GET", kApi + "/recording-groups", {{"detail", "down"}}, 503);
    t.open("/farms/5/egg-production/edit-day?date=2025-03-05&ids=12");
    t.waitUntilClosed();
    EXPECT_TRUE(t.tester.exists(byTextContaining("Error: ")));
    // Once the groups have failed, the record is not even asked for.
    EXPECT_TRUE(t.sent("GET", kLogsPath + "/12").empty());
  }
  {
    RecordsApp t;
    t.groups(threeGroups());
    // Here the groups load but the day's only record does not, which leaves nothing to edit.
    t.server.onJson("GET", kLogs + "/12", {{"detail", "gone"}}, 404);
    t.open("/farms/5/egg-production/edit-day?date=2025-03-05&ids=12");
    t.waitUntilClosed();
    EXPECT_TRUE(t.tester.exists(byTextContaining("Error: ")));
  }
}

// Until its day is read, the edit page shows its title, the way out and the
// spinner: no form to type into and no groups action.
TEST(EggProductionDayEdit, UntilTheDayIsReadOnlyTheTitleAndTheWayOutShow) {
  RecordsApp t;
  t.groups(threeGroups());
  // The answer is held back so that the page can be looked at while the record is still on its
  // way.
  t.server.on("GET", kLogs + "/12", [](const RecordedRequest&) {
    return Reply::json({{"id", 12}, {"log_date", "2025-03-05T00:00:00"}, {"eggs_collected", 44}})
        .after(std::chrono::milliseconds(300));
  });
  t.open("/farms/5/egg-production/edit-day?date=2025-03-05&ids=12");
  // Once the request is out the page is known to be loading, and the checks below run before the
  // answer arrives.
  t.tester.pumpUntil([&] { return t.requestsTo("GET", kLogsPath + "/12") == 1; });
  EXPECT_TRUE(t.tester.exists(byText("Edit egg production")));
  EXPECT_TRUE(t.tester.exists(byTooltip("Close")));
  for (const char* absent : {"Update record", "Manage groups", "Eggs Collected *"})
    EXPECT_FALSE(t.tester.exists(byTextContaining(absent))) << absent;
  t.waitFor("Update record");
  EXPECT_EQ(t.tester.fieldText(byFieldLabel("Eggs Collected *")), "44");
  EXPECT_TRUE(t.tester.exists(byText("Manage groups")));
}

// The failures of the day's reads are the page's to show: none of them may
// end up with the detached-task catch-all.
TEST(EggProductionDayEdit, ADayWhoseReadsAnswer404ClosesWithItsErrorAndNothingUncaught) {
  struct Case {
    const char* name;
    std::string location;
    // When false, no groups are registered, so the groups request for farm 77 gets whatever the
    // fake server answers to an address it does not know.
    bool groupsKnown;
  };
  const Case cases[] = {
      {"every log of the day is gone", "/farms/5/egg-production/edit-day?date=2025-03-05&ids=12,15,16", true},
      {"an unknown farm", "/farms/77/egg-production/edit-day?date=2025-03-05&ids=12,15", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> uncaught;
    // The handler writes to a list declared outside the inner block, and the previous one is put
    // back only after that block has ended. Errors that surface while the app is being taken down
    // are therefore collected as well.
    auto previous = engine::setUncaughtErrorHandler(
        [&](std::exception_ptr e) { uncaught.push_back(engine::describeException(e)); });
    {
      RecordsApp t;
      if (c.groupsKnown) t.groups(threeGroups());
      // With several ids more than one read can fail, and a failure beyond the one that closes the
      // page must not go unhandled either.
      for (const char* id : {"12", "15", "16"}) t.server.onJson("GET", kLogs + "/" + id, {{"detail", "gone"}}, 404);
      t.open(c.location);
      t.waitUntilClosed();
      EXPECT_TRUE(t.tester.exists(byTextContaining("Error: ")));
      // Gives reads still under way time to finish and fail before the app goes away.
      t.tester.pumpUntilSettled();
    }
    engine::setUncaughtErrorHandler(previous);
    // The text after << is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(uncaught.empty()) << uncaught.front();
  }
}

}  // namespace
}  // namespace hub::farm_records::testing
