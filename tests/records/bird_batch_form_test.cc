// The bird batch form against the fake back end.
#include "tests/records/flock_form_app.h"

#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"

namespace hub::farm_records::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;

const std::string kBatches = "/bird-batches";

struct BirdBatchForm : FlockFormApp {
  BirdBatchForm() {
    // The answers are registered in the constructor because the form asks for the incubator
    // batches as soon as it opens.
    server.onJson("GET", kApi + "/incubator-batches",
                  {{"items", json::array({{{"id", 3}, {"batch_id", "INC-1"}, {"number_of_eggs", 120}},
                                          {{"id", 8}, {"batch_id", "INC-2"}, {"number_of_eggs", 60}}})},
                   {"total", 2}});
    server.onJson("POST", kApi + kBatches, {{"id", 11}}, 201);
  }
  void open() { openForm("/farms/5/bird-batches/new"); }
  // Fills the required fields that start empty; the start date already holds today.
  void fill(const std::string& number, const std::string& quantity) {
    tester.enterText(byFieldLabel("Batch Number *"), number);
    tester.enterText(byFieldLabel("Initial Quantity *"), quantity);
  }
};

TEST(BirdBatchFormPage, ANewBatchStartsWithAllItsBirdsAndNamesItsSourceBatch) {
  BirdBatchForm app;
  app.open();
  app.waitForText("Source Incubator Batch (Optional)");
  app.tester.expectText("You are entering bird batch data");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Start Date *")),
            platform::formatDate(platform::DateTime::now(), "yyyy-MM-dd"));
  app.fill("B-7", "120");
  // The choice is labelled with batch_id and egg count, but the numeric id is what gets sent:
  // "INC-2 - 60 eggs" gives source_batch_id 8.
  app.tester.select(byFieldLabel("Source Incubator Batch (Optional)"), "INC-2 - 60 eggs");
  app.save();
  app.waitForRequests("POST", kFarmPath + kBatches);
  const json body = app.posted(kBatches)[0];
  EXPECT_EQ(body["farm_id"], 5);
  EXPECT_EQ(body["batch_number"], "B-7");
  EXPECT_EQ(body["initial_quantity"], 120);
  // Nothing was typed for the current quantity. A new batch takes it from the initial quantity,
  // here 120.
  EXPECT_EQ(body["current_quantity"], 120);
  EXPECT_EQ(body["status"], "active");
  EXPECT_EQ(body["source_batch_id"], 8);
  // Optional fields left empty are sent as null, whereas group_id is left out altogether for the
  // whole farm.
  EXPECT_TRUE(body["source"].is_null());
  EXPECT_TRUE(body["bird_type"].is_null());
  EXPECT_TRUE(body["notes"].is_null());
  EXPECT_FALSE(body.contains("group_id"));
  // The date field holds a day without a time, which is sent as local midnight of that day.
  const auto today = platform::DateTime::now();
  EXPECT_EQ(body["start_date"], platform::DateTime::local(today.year(), today.month(), today.day()).toIso8601());
  app.waitForText("Bird batch record saved");
  EXPECT_TRUE(app.closed());
}

TEST(BirdBatchFormPage, BadQuantitiesAndAMissingGroupAreRefusedWithoutSending) {
  BirdBatchForm app;
  app.open();
  app.tester.enterText(byFieldLabel("Batch Number *"), "B-1");
  // The values are typed into the same form one after another, so the message has to follow the
  // latest value. 12.5 is refused because birds are counted in whole numbers.
  for (auto [typed, message] : {std::pair{"", "Required"}, {"0", "Must be positive"}, {"12.5", "Must be positive"}}) {
    app.tester.enterText(byFieldLabel("Initial Quantity *"), typed);
    app.save();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Initial Quantity *")), message) << typed;
  }
  app.tester.enterText(byFieldLabel("Initial Quantity *"), "50");
  // The quantity is valid by now, which leaves the missing group as the only reason to refuse the
  // save.
  app.tester.tap(byText("By group (1)"));
  app.save();
  app.waitForText("Select a group");
  // Gives a request sent by mistake time to reach the fake server before the list is checked for
  // being empty.
  app.tester.pump(std::chrono::milliseconds(200));
  EXPECT_TRUE(app.posted(kBatches).empty());

  // A group chosen and then "Whole farm" again sends no group.
  app.tester.select(byFieldLabel("Recording group"), "House A");
  app.tester.tap(byText("Whole farm"));
  app.tester.select(byFieldLabel("Bird Type"), "Layer");
  app.save();
  app.waitForRequests("POST", kFarmPath + kBatches);
  EXPECT_FALSE(app.posted(kBatches)[0].contains("group_id"));
  // Shown as Layer, sent in lower case.
  EXPECT_EQ(app.posted(kBatches)[0]["bird_type"], "layer");
}

TEST(BirdBatchFormPage, AChosenGroupIsSent) {
  BirdBatchForm app;
  app.open();
  app.fill("B-2", "30");
  app.tester.tap(byText("By group (1)"));
  app.tester.select(byFieldLabel("Recording group"), "House A");
  app.save();
  app.waitForRequests("POST", kFarmPath + kBatches);
  EXPECT_EQ(app.posted(kBatches)[0]["group_id"], 4);
}

// With every group deleted on the groups page the chips can only show
// "Whole farm"; the form records for the whole farm rather than refusing
// with a message that has no field to show under.
TEST(BirdBatchFormPage, ByGroupFallsBackToTheWholeFarmOnceNoGroupIsLeft) {
  BirdBatchForm app;
  app.open();
  app.fill("B-3", "40");
  app.tester.tap(byText("By group (1)"));
  app.tester.select(byFieldLabel("Recording group"), "House A");
  app.tester.tap(byText("Manage groups"));
  app.waitForText("Recording groups");
  // The answer changes while the groups page is open, so the form has to read the groups again on
  // return to notice it.
  app.groups(json::array());
  app.router().pop();
  app.waitForText("By group (set up first)");
  app.save();
  app.waitForRequests("POST", kFarmPath + kBatches);
  EXPECT_FALSE(app.posted(kBatches)[0].contains("group_id"));
}

TEST(BirdBatchFormPage, AFailedSaveKeepsTheInputAndADoublePressSendsOnce) {
  BirdBatchForm app;
  // The delay keeps the first request under way while the second press comes. With an instant
  // answer the form might be ready again, and a second request would be legitimate.
  app.server.on("POST", kApi + kBatches, [](const auto&) {
    return Reply::json({{"detail", "Batch number already used"}}, 409).after(std::chrono::milliseconds(300));
  });
  app.open();
  app.fill("B-1", "40");
  app.pressSaveTwice();
  app.waitForError();
  EXPECT_EQ(app.posted(kBatches).size(), 1u);
  EXPECT_TRUE(app.tester.exists(engine::byTextContaining("409")));
  EXPECT_FALSE(app.closed());
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Batch Number *")), "B-1");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Initial Quantity *")), "40");
  // Save is available again, so the batch number can be corrected and sent once more.
  EXPECT_TRUE(app.tester.isEnabled(byText("Save Record")));
}

TEST(BirdBatchFormPage, WithoutIncubatorBatchesThereIsNoSourceChoice) {
  // An empty list and a failed load have to look the same: the source batch is optional, so
  // neither may keep the record from being saved.
  for (int status : {200, 500}) {
    BirdBatchForm app;
    if (status == 200)
      app.server.onJson("GET", kApi + "/incubator-batches", {{"items", json::array()}, {"total", 0}});
    else
      app.server.onJson("GET", kApi + "/incubator-batches", {{"detail", "down"}}, 500);
    app.open();
    // Waits for the loading text to go; before that the field would be missing merely because the
    // load is unfinished.
    app.tester.pumpUntil([&] { return !app.tester.exists(byText("Loading incubator batches...")); });
    EXPECT_FALSE(app.tester.exists(byFieldLabel("Source Incubator Batch (Optional)"))) << status;
    app.fill("B-3", "10");
    app.save();
    app.waitForRequests("POST", kFarmPath + kBatches);
    EXPECT_FALSE(app.posted(kBatches)[0].contains("source_batch_id")) << status;
  }
}

}  // namespace
}  // namespace hub::farm_records::testing
