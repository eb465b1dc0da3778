// The breeding record form against the fake back end.
#include "tests/records/flock_form_app.h"

#include "platform/intl/date_time.h"

namespace hub::farm_records::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;

const std::string kRecords = "/breeding-records";

struct BreedingForm : FlockFormApp {
  BreedingForm() { server.onJson("POST", kApi + kRecords, {{"id", 2}}, 201); }
  void open() { openForm("/farms/5/breeding-records/new"); }
};

TEST(BreedingRecordFormPage, EmptyOptionalFieldsAreSentAsNullOrZero) {
  BreedingForm app;
  app.open();
  app.tester.expectText("You are entering breeding/fertility data");
  app.tester.enterText(byFieldLabel("Male Count *"), "3");
  app.tester.enterText(byFieldLabel("Female Count *"), "30");
  app.save();
  app.waitForRequests("POST", kFarmPath + kRecords);
  const auto today = platform::DateTime::now();
  // The whole body is compared, so an added or missing key fails the test, including a group_id
  // for the whole farm. Left empty, the two egg counts go out as 0, while the age, the breeder
  // group and the notes go out as null.
  EXPECT_EQ(app.posted(kRecords)[0],
            (json{{"farm_id", 5},
                  {"record_date", platform::DateTime::local(today.year(), today.month(), today.day()).toIso8601()},
                  {"male_count", 3},
                  {"female_count", 30},
                  {"parent_stock_age_weeks", nullptr},
                  {"eggs_collected", 0},
                  {"eggs_fertile", 0},
                  {"breeder_group_id", nullptr},
                  {"notes", nullptr}}));
  app.waitForText("Breeding record saved");
  EXPECT_TRUE(app.closed());
}

TEST(BreedingRecordFormPage, TypedValuesAndTheGroupAreSent) {
  BreedingForm app;
  app.open();
  app.tester.enterText(byFieldLabel("Male Count *"), "4");
  app.tester.enterText(byFieldLabel("Female Count *"), "40");
  // An optional number that is not whole does not stop the save, whereas 2.5 in the required Male
  // Count is refused.
  app.tester.enterText(byFieldLabel("Parent Stock Age (weeks)"), "30.5");  // not whole: null
  app.tester.enterText(byFieldLabel("Eggs Collected"), "200");
  app.tester.enterText(byFieldLabel("Fertile Eggs"), "180");
  // The blanks around the id are kept, as the text is sent the way it was typed.
  app.tester.enterText(byFieldLabel("Breeder Group ID"), " BG-1 ");
  app.tester.tap(byText("By group (1)"));
  app.tester.select(byFieldLabel("Recording group"), "House A");
  app.save();
  app.waitForRequests("POST", kFarmPath + kRecords);
  const json body = app.posted(kRecords)[0];
  EXPECT_TRUE(body["parent_stock_age_weeks"].is_null());
  EXPECT_EQ(body["eggs_collected"], 200);
  EXPECT_EQ(body["eggs_fertile"], 180);
  EXPECT_EQ(body["breeder_group_id"], " BG-1 ");
  EXPECT_EQ(body["group_id"], 4);
}

TEST(BreedingRecordFormPage, CountsMustBePositiveWholeNumbers) {
  BreedingForm app;
  app.open();
  // A valid female count leaves the male count as the only reason for a refusal.
  app.tester.enterText(byFieldLabel("Female Count *"), "10");
  for (auto [typed, message] : {std::pair{"", "Required"}, {"0", "Must be positive"}, {"2.5", "Must be positive"}}) {
    app.tester.enterText(byFieldLabel("Male Count *"), typed);
    app.save();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Male Count *")), message) << typed;
  }
  // Waits a little before looking, so that a request sent late would still be counted.
  app.tester.pump(std::chrono::milliseconds(200));
  EXPECT_TRUE(app.posted(kRecords).empty());
}

TEST(BreedingRecordFormPage, AFailedSaveKeepsTheInputAndADoublePressSendsOnce) {
  BreedingForm app;
  // The answer is held back for 300 ms so that the second press falls while the first save is
  // still running; one POST is all that may result.
  app.server.on("POST", kApi + kRecords, [](const auto&) {
    return Reply::json({{"detail", "Farm is archived"}}, 400).after(std::chrono::milliseconds(300));
  });
  app.open();
  app.tester.enterText(byFieldLabel("Male Count *"), "3");
  app.tester.enterText(byFieldLabel("Female Count *"), "30");
  app.pressSaveTwice();
  app.waitForError();
  EXPECT_TRUE(app.tester.exists(engine::byTextContaining("400")));
  EXPECT_EQ(app.posted(kRecords).size(), 1u);
  EXPECT_FALSE(app.closed());
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Male Count *")), "3");
  // The failure has to release the button again, or the kept input could not be sent a second
  // time.
  EXPECT_TRUE(app.tester.isEnabled(byText("Save Record")));
}

TEST(BreedingRecordFormPage, AFarmWithoutGroupsLeadsToGroupSetUpAndCountsTheNewGroup) {
  BreedingForm app;
  app.server.onJson("GET", kApi + "/recording-groups", json::array());
  // Calls openForm directly to pass the chip text of a farm without groups, which differs from the
  // "By group (1)" seen in the other tests.
  app.openForm("/farms/5/breeding-records/new", "By group (set up first)");
  app.tester.expectText("Set up groups");
  // Replaced before the groups page is opened, so the form finds Pen 1 when it reads the groups
  // again on return.
  app.server.onJson("GET", kApi + "/recording-groups", json::array({{{"id", 9}, {"name", "Pen 1"}}}));
  app.tester.tap(byText("By group (set up first)"));
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/5/recording-groups"; });
  app.router().pop();
  // The same form, not a reopened one, now counts one group.
  app.waitForText("By group (1)");
  app.tester.expectText("Manage groups");
}

}  // namespace
}  // namespace hub::farm_records::testing
