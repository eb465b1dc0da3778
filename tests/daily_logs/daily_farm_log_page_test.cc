// The daily log page through the real route rows, headless, against the
// fake back end and a real local database.

#include <gtest/gtest.h>

#include "platform/intl/date_format.h"
#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::daily_logs {
namespace {

using namespace engine;
using testing::json;
using testing::RecordedRequest;
using testing::Reply;

class DailyLogPage : public testing::DailyLogPageTest {
 protected:
  std::string field(const std::string& label) { return app.tester.fieldText(byFieldLabel(label)); }
  void waitForMessage(const std::string& text) {
    app.tester.pumpUntil([&] { return app.tester.exists(byText(text)); }, std::chrono::seconds(10));
  }
  // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. With no
  // rows it returns a null json instead of indexing an empty list.
  json onlyOutboxPayload() {
    auto rows = outboxRows();
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? json() : json::parse(rows[0]["payload_json"].get<std::string>());
  }
};

TEST_F(DailyLogPage, ADaySavedOfflineWaitsInTheOutboxIsEditedAgainAndPostedOnceTheNetworkReturns) {
  keepLogs(5);
  goOffline();
  open("/farms/5/daily-logs/2024-05-01");
  app.tester.expectText("New Daily Log");
  EXPECT_EQ(field("Log Date *"), "2024-05-01");
  app.tester.enterText(byFieldLabel("Eggs Collected"), "12");
  app.tester.enterText(byFieldLabel("Notes"), "Rain all day");
  app.tester.tap(byText("Save Log"));
  waitForMessage("Log saved offline — will sync when online");
  // The page leaves by itself after a save. Waiting for that keeps the next open from racing with
  // it.
  app.tester.pumpUntil([&] { return onStartPage(); });
  json payload = onlyOutboxPayload();
  // The whole form is saved, not just the two fields filled in. An untouched count such as
  // eggs_broken goes in as 0, an untouched measurement such as temperature as null.
  EXPECT_EQ(payload.size(), 23u);
  EXPECT_EQ(payload["log_date"], "2024-05-01T00:00:00.000");
  EXPECT_EQ(payload["eggs_collected"], 12);
  EXPECT_EQ(payload["eggs_broken"], 0);
  EXPECT_EQ(payload["notes"], "Rain all day");
  EXPECT_TRUE(payload["temperature"].is_null());
  EXPECT_EQ(outboxRows()[0]["sync_status"], "pending");

  // Reopened by its day, the page shows the unsent values; a second offline
  // save rewrites the same row.
  open("/farms/5/daily-logs/2024-05-01");
  app.tester.expectText("Edit Daily Log");
  EXPECT_EQ(field("Eggs Collected"), "12");
  app.tester.enterText(byFieldLabel("Eggs Collected"), "15");
  app.tester.tap(byText("Update Log"));
  waitForMessage("Log saved offline — will sync when online");
  app.tester.pumpUntil([&] { return onStartPage(); });
  EXPECT_EQ(onlyOutboxPayload()["eggs_collected"], 15);
  EXPECT_EQ(outboxRows()[0]["local_version"], 2);
  // Two openings and two saves have passed without a single request.
  EXPECT_TRUE(server.requests().empty());

  goOnline();
  app.tester.pump(Millis(2'000));
  app.tester.pumpUntil([&] { return outboxRows()[0]["sync_status"] == "synced"; }, std::chrono::seconds(10));
  ASSERT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
  ASSERT_EQ(stored.size(), 1u);
  // Only the last state of the row is posted, so the back end sees 15 and never the 12 of the
  // first save.
  EXPECT_EQ(stored[0]["eggs_collected"], 15);

  open("/farms/5/daily-logs");
  app.tester.expectText("Wednesday, May 1");
  app.tester.expectText("15 eggs");
}

TEST_F(DailyLogPage, OnlineANewLogIsCreatedAndALoadedOneUpdated) {
  keepLogs(5);
  open("/farms/5/daily-logs/2024-05-02");
  app.tester.expectText("New Daily Log");
  app.tester.enterText(byFieldLabel("Feed Quantity (kg)"), "4.5");
  app.tester.tap(byText("Save Log"));
  waitForMessage("Log created successfully");
  app.tester.pumpUntil([&] { return onStartPage(); });
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["feed_quantity"], 4.5);

  // The last path segment may be an id as well as a day; 500 is the id the fake back end gave the
  // log just created.
  open("/farms/5/daily-logs/500");
  app.tester.expectText("Edit Daily Log");
  EXPECT_EQ(field("Log Date *"), "2024-05-02");
  EXPECT_EQ(field("Feed Quantity (kg)"), "4.5");
  // A null figure is shown as an empty field, not as 0, so saving again does not invent a reading.
  EXPECT_EQ(field("Temperature (°C)"), "");
  app.tester.enterText(byFieldLabel("Temperature (°C)"), "21.5");
  app.tester.tap(byText("Update Log"));
  waitForMessage("Log updated successfully");
  EXPECT_EQ(requests("PUT", "/farmers/farms/5/daily-logs/500"), 1u);
  EXPECT_EQ(stored[0]["temperature"], 21.5);
  EXPECT_TRUE(outboxRows().empty());
}

TEST_F(DailyLogPage, ADoubleClickAndAPressWhileItSavesPostOneLog) {
  bool released = false;
  // The reply is held back until released is set, which keeps the save in progress for as long as
  // the test needs. The handler captures the flag by reference and must not be called after this
  // test ends.
  app.server.on("POST", "/api/v1/farmers/farms/5/daily-logs", [&](const RecordedRequest&) {
    return Reply::json({{"id", 500}, {"farm_id", 5}, {"log_date", "2024-05-02"}}).until([&] { return released; });
  });
  open("/farms/5/daily-logs/2024-05-02");
  app.tester.enterText(byFieldLabel("Feed Quantity (kg)"), "4.5");
  app.tester.tapTwice(byText("Save Log"));
  // Waits until the first POST has arrived, so that the next press surely happens during the save.
  app.waitUntil([&] { return requests("POST", "/farmers/farms/5/daily-logs") == 1; });
  app.tester.tapWhileBusy(byText("Save Log"));
  released = true;
  waitForMessage("Log created successfully");
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
}

TEST_F(DailyLogPage, ARefusedSaveIsShownAndNothingIsQueued) {
  // Puts the log straight into the back end's list, without a request or a cached copy the page
  // could find.
  keepLogs(5);
  stored.push_back({{"id", 40}, {"farm_id", 5}, {"log_date", "2024-05-03T00:00:00.000"}});
  // The day's record is not found by date (the back end answers nothing),
  // so the page offers a new log that the back end refuses.
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", {{"items", json::array()}, {"total", 0}});
  open("/farms/5/daily-logs/2024-05-03");
  app.tester.tap(byText("Save Log"));
  waitForMessage("A log for this date already exists. Please edit the existing log.");
  // The page stays open after a refusal, so what the user entered is not lost.
  EXPECT_FALSE(onStartPage());
  EXPECT_TRUE(outboxRows().empty());

  // A refusal other than the duplicate date gets the general message, and the button must be
  // usable again for another try.
  server.onJson("POST", "/api/v1/farmers/farms/5/daily-logs", {{"detail", "Invalid farm"}}, 403);
  app.tester.tap(byText("Save Log"));
  waitForMessage("Error saving log");
  EXPECT_TRUE(app.tester.isEnabled(byText("Save Log")));
  EXPECT_TRUE(outboxRows().empty());
}

TEST_F(DailyLogPage, ANumberFieldThatIsNotItsKindOfNumberIsRefusedUnderTheField) {
  keepLogs(5);
  open("/farms/5/daily-logs/2024-05-04");
  // 12.5 is a number but not a whole one, so the egg count refuses it, while humidity takes
  // fractions and refuses only "wet". Both errors appear after one press, so checking does not
  // stop at the first bad field.
  app.tester.enterText(byFieldLabel("Eggs Collected"), "12.5");
  app.tester.enterText(byFieldLabel("Humidity (%)"), "wet");
  app.tester.tap(byText("Save Log"));
  app.tester.pump(Millis(100));
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Eggs Collected")), "Enter a whole number (0 or more)");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Humidity (%)")), "Enter a number");
  EXPECT_FALSE(onStartPage());
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 0u);

  app.tester.enterText(byFieldLabel("Eggs Collected"), "12");
  // An empty humidity is accepted, because the field is optional.
  app.tester.enterText(byFieldLabel("Humidity (%)"), "");
  app.tester.tap(byText("Save Log"));
  waitForMessage("Log created successfully");
  EXPECT_EQ(stored.at(0)["eggs_collected"], 12);
}

TEST_F(DailyLogPage, ALogOpenedByIdThatCannotBeReachedShowsAnErrorWithRetryNotAnEmptyForm) {
  keepLogs(5);
  stored.push_back({{"id", 41}, {"farm_id", 5}, {"log_date", "2024-05-05T00:00:00.000"}, {"eggs_collected", 33}});
  goOffline();
  open("/farms/5/daily-logs/41");
  // An empty form here would invite the user to enter a new log in place of one that exists but
  // could not be loaded.
  EXPECT_FALSE(app.tester.exists(byText("Save Log")));
  EXPECT_FALSE(app.tester.exists(byText("New Daily Log")));
  app.tester.expectText("Retry");

  goOnline();
  app.tester.tap(byText("Retry"));
  settle();
  app.tester.expectText("Edit Daily Log");
  EXPECT_EQ(field("Eggs Collected"), "33");

  // A failure of the request falls back to the copy the first load cached.
  app.tester.back();
  settle();
  // Only the next request fails, and the 33 shown afterwards comes from the local cache.
  server.failNext(1, 503);
  open("/farms/5/daily-logs/41");
  EXPECT_EQ(field("Eggs Collected"), "33");
}

TEST_F(DailyLogPage, AnIdTheBackEndDoesNotKnowOpensANewLogForToday) {
  keepLogs(5);
  open("/farms/5/daily-logs/812");
  app.tester.expectText("New Daily Log");
  // The unknown id is not mistaken for a date: the field shows today, not 812.
  EXPECT_EQ(field("Log Date *"), platform::formatDate(platform::DateTime::now(), "yyyy-MM-dd"));
}

TEST_F(DailyLogPage, ADateSegmentThatIsNoDayIsShownAndItsSaveFails) {
  keepLogs(5);
  open("/farms/5/daily-logs/first-of-may");
  app.tester.expectText("New Daily Log");
  EXPECT_EQ(field("Log Date *"), "first-of-may");
  app.tester.tap(byText("Save Log"));
  waitForMessage("Error saving log");
  // Neither opening the page nor saving made a request. The service rejects a date it cannot parse
  // before anything is sent, and the page shows that as its general error.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DailyLogPage, ThePickedDayGoesIntoTheDateFieldAndCancellingChangesNothing) {
  keepLogs(5);
  open("/farms/5/daily-logs/2024-05-01");
  app.tester.tap(byFieldLabel("Log Date *"));
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2019, 12, 31});  // before the first day: ignored
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2030, 1, 1});    // after today: ignored
  // The two picks before this one lie outside the allowed range and leave the dialog open. This
  // one is in range, and it reaches the field only once OK is tapped.
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2023, 4, 9});
  app.tester.tap(byText("OK"));
  app.tester.pump();
  EXPECT_EQ(field("Log Date *"), "2023-04-09");
  app.tester.tap(byFieldLabel("Log Date *"));
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2023, 4, 20});
  app.tester.tap(byText("Cancel"));
  app.tester.pump();
  EXPECT_EQ(field("Log Date *"), "2023-04-09");
  app.tester.tap(byText("Save Log"));
  waitForMessage("Log created successfully");
  // The log is saved under the picked day, not under the 2024-05-01 the page was opened with.
  EXPECT_EQ(stored.at(0)["log_date"], "2023-04-09T00:00:00.000");
}

TEST_F(DailyLogPage, ASecondTapWhileSavingDoesNothing) {
  server.on("POST", "/api/v1/farmers/farms/5/daily-logs", [](const RecordedRequest& r) {
    json body = r.json();
    body["id"] = 9;
    body["farm_id"] = 5;
    return Reply::json(body, 201).after(std::chrono::milliseconds(300));
  });
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", {{"items", json::array()}});
  open("/farms/5/daily-logs/2024-05-06");
  app.tester.tap(byText("Save Log"));
  app.tester.pump(Millis(16));
  // Only 16 ms have been pumped and the reply takes 300 ms, so the save is still running. The
  // button must already be disabled, and the tap on it must not add a second POST.
  EXPECT_FALSE(app.tester.isEnabled(byKind(PrimitiveKind::Button).last()));
  app.tester.tap(byKind(PrimitiveKind::Button).last());
  waitForMessage("Log created successfully");
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
}

}  // namespace
}  // namespace hub::daily_logs
