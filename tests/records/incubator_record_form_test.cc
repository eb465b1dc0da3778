// The incubator batch form against the fake back end.
#include "tests/records/flock_form_app.h"

#include "platform/intl/date_time.h"
#include "tests/support/time_zone_scope.h"

namespace hub::farm_records::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;

const std::string kIncubatorBatches = "/incubator-batches";

// The constructor registers a successful save, so a test that needs another answer has to register
// its own afterwards.
struct IncubatorForm : FlockFormApp {
  IncubatorForm() { server.onJson("POST", kApi + kIncubatorBatches, {{"id", 1}}, 201); }
  // This hides the inherited open that takes a location. openForm lives in the base struct and
  // still reaches that one.
  void open() { openForm("/farms/5/incubator-batches/new"); }
  // Fills the required fields that have no default; the set date is already filled in when the
  // form opens.
  void fillRequired() {
    tester.enterText(byFieldLabel("Batch ID *"), "INC-9");
    tester.enterText(byFieldLabel("Number of Eggs *"), "120");
  }
  // Call this before open(), because the form takes its default dates from the clock when it
  // opens.
  void setNow(const platform::DateTime& moment) {
    tester.clock().setNow(engine::TimePoint(engine::Millis(moment.millisecondsSinceEpoch())));
  }
};

TEST(IncubatorRecordFormPage, TheHatchDefaultIsTwentyOneCalendarDaysLaterAcrossADaylightSavingChange) {
  // Clocks go forward on 26 March 2023: 21 × 24 hours after 23:30 on the 10th is already 1 April.
  testsupport::TimeZoneScope zone("Europe/London");
  IncubatorForm app;
  // The zone is already in force here, so 23:30 means London time. 10 + 21 gives 31 March, the
  // last day before a sum of hours would slip over.
  app.setNow(platform::DateTime::local(2023, 3, 10, 23, 30));
  app.open();
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Set Date *")), "2023-03-10");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Expected Hatch Date")), "2023-03-31");
  app.fillRequired();
  app.save();
  app.waitForRequests("POST", kFarmPath + kIncubatorBatches);
  const json body = app.posted(kIncubatorBatches)[0];
  // The day is sent as midnight; the 23:30 of the opening time is dropped.
  EXPECT_EQ(body["set_date"], "2023-03-10T00:00:00.000");
  EXPECT_EQ(body["expected_hatch_date"], "2023-03-31T00:00:00.000");
}

TEST(IncubatorRecordFormPage, RangesAreSentAsNumbersOrNullAndEmptyTextsAsNull) {
  IncubatorForm app;
  app.open();
  app.fillRequired();
  // The labels Min and Max occur twice: index 0 is the temperature range and index 1 the humidity
  // range.
  app.tester.enterText(byFieldLabel("Min").at(0), "37.5");
  // Unreadable limits do not block the save. They go out as null, and so does "37,5" with its
  // comma.
  app.tester.enterText(byFieldLabel("Max").at(0), "abc");
  app.tester.enterText(byFieldLabel("Max").at(1), "37,5");
  app.save();
  app.waitForRequests("POST", kFarmPath + kIncubatorBatches);
  const json body = app.posted(kIncubatorBatches)[0];
  EXPECT_EQ(body["number_of_eggs"], 120);
  EXPECT_EQ(body["temperature_min"], 37.5);
  // contains() comes first because reading a missing key from a const json object with [] is not
  // allowed.
  for (const char* key : {"temperature_max", "humidity_min", "humidity_max", "egg_source", "incubator_model",
                          "turning_schedule", "notes"})
    EXPECT_TRUE(body.contains(key) && body[key].is_null()) << key;
  // For the whole farm the key is left out, not sent as null.
  EXPECT_FALSE(body.contains("group_id"));
  app.waitForText("Incubator record saved");
  EXPECT_TRUE(app.closed());
}

TEST(IncubatorRecordFormPage, AMinimumAboveItsMaximumAndAHatchBeforeTheSetDayAreRefused) {
  IncubatorForm app;
  app.setNow(platform::DateTime::local(2023, 6, 10, 12));
  app.open();
  app.fillRequired();
  app.tester.enterText(byFieldLabel("Min").at(0), "39");
  app.tester.enterText(byFieldLabel("Max").at(0), "37");
  // A valid second range shows that the error lands on the wrong pair alone.
  app.tester.enterText(byFieldLabel("Min").at(1), "40");
  app.tester.enterText(byFieldLabel("Max").at(1), "60");
  // The set day can be at most today, the hatch up to a year ahead.
  EXPECT_EQ(app.openPicker("Set Date *"), (engine::CalendarDate{2023, 6, 10}));
  app.tester.back();
  // 365 days after 10 June 2023 is 9 June 2024, because 29 February 2024 lies between.
  EXPECT_EQ(app.openPicker("Expected Hatch Date"), (engine::CalendarDate{2024, 6, 9}));
  app.tester.back();
  app.pickDay("Expected Hatch Date", {2023, 6, 9});
  app.save();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Min").at(0)), "Must not be above Max");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Min").at(1)), std::nullopt);
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Expected Hatch Date")), "Must not be before the set date");
  // Gives a request that was sent by mistake the time to arrive before the list is checked.
  app.tester.pump(std::chrono::milliseconds(200));
  EXPECT_TRUE(app.posted(kIncubatorBatches).empty());

  // Picking an earlier set date leaves the hatch date where it is.
  app.tester.enterText(byFieldLabel("Max").at(0), "39.5");
  // A new default from 1 June would be 22 June. The picked 9 June stays and is now valid, as it no
  // longer lies before the set date.
  app.pickDay("Set Date *", {2023, 6, 1});
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Expected Hatch Date")), "2023-06-09");
  app.save();
  app.waitForRequests("POST", kFarmPath + kIncubatorBatches);
  EXPECT_EQ(app.posted(kIncubatorBatches)[0]["expected_hatch_date"], "2023-06-09T00:00:00.000");
}

TEST(IncubatorRecordFormPage, EggsMustBeAPositiveWholeNumberAndAGroupMustBeChosen) {
  IncubatorForm app;
  app.open();
  app.tester.enterText(byFieldLabel("Batch ID *"), "INC-1");
  // The same form is used for each try, so a refused save must leave it open and editable.
  for (auto [typed, message] : {std::pair{"", "Required"},
                                {"0", "Must be positive"},
                                {"-5", "Must be positive"},
                                {"12.5", "Must be positive"}}) {
    app.tester.enterText(byFieldLabel("Number of Eggs *"), typed);
    app.save();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Number of Eggs *")), message) << typed;
  }
  app.tester.enterText(byFieldLabel("Number of Eggs *"), "60");
  app.tester.tap(byText("By group (1)"));
  app.save();
  app.waitForText("Select a group");
  app.tester.select(byFieldLabel("Recording group"), "House A");
  app.save();
  app.waitForRequests("POST", kFarmPath + kIncubatorBatches);
  // The five refused saves before this one, four for the eggs and one for the group, must not have
  // sent anything.
  EXPECT_EQ(app.posted(kIncubatorBatches).size(), 1u);
  EXPECT_EQ(app.posted(kIncubatorBatches)[0]["group_id"], 4);
}

TEST(IncubatorRecordFormPage, AFailedSaveKeepsTheInputAndADoublePressSendsOnce) {
  IncubatorForm app;
  // Takes the place of the successful answer. The 300 ms delay keeps the save running while
  // pressSaveTwice checks that the button is disabled.
  app.server.on("POST", kApi + kIncubatorBatches, [](const auto&) {
    return Reply::json({{"detail", "Incubator full"}}, 422).after(std::chrono::milliseconds(300));
  });
  app.open();
  app.fillRequired();
  app.pressSaveTwice();
  app.waitForError();
  EXPECT_TRUE(app.tester.exists(engine::byTextContaining("422")));
  EXPECT_EQ(app.posted(kIncubatorBatches).size(), 1u);
  EXPECT_FALSE(app.closed());
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Batch ID *")), "INC-9");
  // The button has to come back after the failure so that the kept input can be sent again.
  EXPECT_TRUE(app.tester.isEnabled(byText("Save Record")));
}

}  // namespace
}  // namespace hub::farm_records::testing
