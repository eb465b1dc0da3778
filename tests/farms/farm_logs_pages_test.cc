// General farm logs: list, detail, create and edit against the fake back end.

#include "tests/farms/farm_test_support.h"

namespace hub::farms_test {
namespace {

using namespace engine;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Written without the "/api/v1" prefix, because the request lookups take paths in that form.
// Handlers are registered with the full path and add the prefix themselves.
const std::string kLogs = "/farmers/farms/5/logs";

// A back end that keeps the logs it is sent.
struct LogStore {
  // A log's position gives its id: log 1 is at index 0, log 2 at index 1. Nothing removes a log,
  // so the ids stay valid.
  std::vector<Json> logs;
  // The handlers all work on this one list, so what a page posts or changes is what the next page
  // to load gets back.
  void serve(AppHarness& app) {
    app.server.on("GET", "/api/v1" + kLogs, [this](const RecordedRequest&) { return Reply::json({{"items", logs}}); });
    app.server.on("POST", "/api/v1" + kLogs, [this](const RecordedRequest& r) {
      Json log = r.json();
      // Set before the log is added, so the first one, stored into an empty list, gets id 1.
      log["id"] = static_cast<int>(logs.size()) + 1;
      logs.push_back(log);
      return Reply::json(log);
    });
    app.server.on("GET", "/api/v1" + kLogs + "/:log", [this](const RecordedRequest& r) {
      const auto id = std::stoul(r.param("log"));
      // The lower bound matters as much as the upper: the id is unsigned, and subtracting 1 from 0
      // would wrap round to a huge index.
      return id >= 1 && id <= logs.size() ? Reply::json(logs[id - 1]) : Reply::json({{"detail", "no"}}, 404);
    });
    app.server.on("PUT", "/api/v1" + kLogs + "/:log", [this](const RecordedRequest& r) {
      Json log = r.json();
      log["id"] = std::stoi(r.param("log"));
      // Replaces the stored log as a whole instead of merging, so a value the edit form failed to
      // send would be lost from the detail page too.
      logs[std::stoul(r.param("log")) - 1] = log;
      return Reply::json(log);
    });
  }
};

// One log passes through all four pages, with the store above standing behind them. Each page
// therefore shows what the one before really sent, not an answer prepared for it.
TEST(FarmLogs, ALogRoundTripsThroughCreateListDetailAndEdit) {
  AppHarness app("farmer", kWithLocalFarms);
  LogStore store;
  store.serve(app);
  app.go("/farms/5/logs");
  app.settle();
  app.waitFor("No logs yet");
  app.tester.tap(byText("Add First Log"));
  app.waitFor("Add Farm Log");
  app.tester.tap(byFieldLabel("Log Date *"));
  app.settle();
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2023, 5, 3});
  app.tester.tap(byText("OK"));
  app.settle();
  // The same day has three forms here: 2023-05-03 in the field, 2023-05-03T00:00:00.000 in the
  // request, and May 03, 2023 on the list and detail pages.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Log Date *")), "2023-05-03");
  app.tester.enterText(byFieldLabel("Weather Conditions"), "Sunny");
  app.tester.enterText(byFieldLabel("Activities"), "Vaccinated the layers");
  // Blanks are sent exactly as typed, while the notes field, which is never touched, goes out as
  // null.
  app.tester.enterText(byFieldLabel("Observations"), "  ");
  app.tester.tap(byText("Save Log"));
  app.waitFor("Farm log created successfully");
  ASSERT_EQ(app.sent("POST", kLogs).size(), 1u);
  EXPECT_EQ(app.sent("POST", kLogs)[0].json(), (Json{{"farm_id", 5},
                                                     {"log_date", "2023-05-03T00:00:00.000"},
                                                     {"weather_conditions", "Sunny"},
                                                     {"activities", "Vaccinated the layers"},
                                                     {"observations", "  "},
                                                     {"notes", nullptr}}));

  // Back on the list, which shows the new log.
  app.waitFor("May 03, 2023");
  app.tester.expectText("Weather: Sunny");
  app.tester.tap(byText("May 03, 2023"));
  // This heading tells the detail page from the list, where the row reads "Weather: Sunny".
  app.waitFor("Weather Conditions");
  app.tester.expectText("Vaccinated the layers");
  // The log has no notes yet, so their heading is left out. That is what makes the wait for
  // "Notes" after the edit meaningful.
  EXPECT_FALSE(app.tester.exists(byText("Notes")));

  app.tester.tap(byTooltip("Edit"));
  app.waitFor("Edit Farm Log");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Activities")), "Vaccinated the layers");
  app.tester.enterText(byFieldLabel("Additional Notes"), "Check again Friday");
  app.tester.tap(byText("Save Log"));
  app.waitFor("Farm log updated");
  ASSERT_EQ(app.sent("PUT", kLogs + "/1").size(), 1u);
  // The date was not touched in the edit and must go back in the same form as it was created.
  EXPECT_EQ(app.sent("PUT", kLogs + "/1")[0].json()["log_date"], "2023-05-03T00:00:00.000");
  app.waitFor("Notes");  // the detail page shows the edit
  app.tester.expectText("Check again Friday");
}

// The list, the detail page and the edit form are each opened against a failing server. The edit
// form must offer Retry and no save button, so empty fields cannot replace the stored log.
TEST(FarmLogs, FailedLoadsShowErrorsAndAnEditCannotOverwriteTheLog) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1" + kLogs, {{"detail", "down"}}, 500);
  app.server.onJson("GET", "/api/v1" + kLogs + "/3", {{"detail", "down"}}, 500);
  app.go("/farms/5/logs");
  app.settle();
  app.waitFor("Failed to load logs");
  app.router().go("/farms/5/logs/3");
  app.waitFor("Failed to load log");
  app.router().go("/farms/5/logs/3/edit");
  app.waitFor("Retry");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Failed to load log: ")));
  EXPECT_FALSE(app.tester.exists(byText("Save Log")));
  // The date cannot be read, yet the form still opens and the rest of the log, here its notes, is
  // kept.
  app.server.onJson("GET", "/api/v1" + kLogs + "/3", {{"id", 3}, {"log_date", "not a date"}, {"notes", "Kept"}});
  app.tester.tap(byText("Retry"));
  app.waitFor("Save Log");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Additional Notes")), "Kept");
  EXPECT_TRUE(app.sent("PUT", kLogs + "/3").empty());
}

TEST(FarmLogs, TryAgainAfterAFailedLoadShowsTheList) {
  AppHarness app("farmer", kWithLocalFarms);
  int failures = 1;
  app.server.on("GET", "/api/v1" + kLogs, [&](const RecordedRequest&) {
    // The decrement yields the old value, so with `failures` at 1 this request fails and the count
    // drops to 0. From then on the first condition stops the test early and the count never goes
    // below zero.
    if (failures > 0 && failures--) return Reply::json({{"detail", "down"}}, 500);
    return Reply::json({{"items", {{{"id", 3}, {"log_date", "2023-05-03"}, {"weather_conditions", "Rain"}}}}});
  });
  app.go("/farms/5/logs");
  app.waitFor("Failed to load logs");
  app.tester.tap(byText("Try Again"));
  app.waitFor("Weather: Rain");
  app.tester.expectNoText("Failed to load logs");

  // A failed reload keeps the list.
  failures = 1;
  app.tester.pullToRefresh(byKind(PrimitiveKind::Refresh));
  // The third request is the refresh, after the failed load and the retry. The page is expected to
  // look the same, so only the request count can show that the reload took place.
  app.waitForRequests("GET", kLogs, 3);
  app.tester.expectText("Weather: Rain");
  app.tester.expectNoText("Failed to load logs");
}

TEST(FarmLogs, TryAgainAfterAFailedLoadShowsTheLog) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1" + kLogs + "/3", {{"detail", "down"}}, 500);
  app.go("/farms/5/logs/3");
  app.waitFor("Failed to load log");
  // Replaced only after the failure is on screen, so the log can come from nothing but the new
  // request made by Try Again.
  app.server.onJson("GET", "/api/v1" + kLogs + "/3", {{"id", 3}, {"log_date", "2023-05-03"}, {"notes", "Dry litter"}});
  app.tester.tap(byText("Try Again"));
  app.waitFor("Dry litter");
  app.tester.expectText("May 03, 2023");
  app.tester.expectNoText("Failed to load log");
}

// "new" must be matched as a fixed word before it can be taken for a farm or log id. An id that is
// not a number must open no form.
TEST(FarmRoutes, LiteralRowsWinAndBadIdsShowThePlaceholder) {
  AppHarness app("farmer", kWithLocalFarms);
  app.go("/farms/new");
  app.settle();
  app.tester.expectText("Create Farm");
  app.router().go("/farms/5/logs/new");
  app.settle();
  app.tester.expectText("Add Farm Log");
  app.router().go("/farms/abc/edit");
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Edit Farm")));
  // The bad id is stopped in the app itself and is not sent to the server.
  EXPECT_TRUE(app.sent("GET", "/farmers/farms/abc").empty());
}

}  // namespace
}  // namespace hub::farms_test
