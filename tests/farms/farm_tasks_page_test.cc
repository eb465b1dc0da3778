// Farm tasks against the fake back end.

#include "platform/intl/date_time.h"
#include "tests/farms/farm_test_support.h"
#include "tests/support/time_zone_scope.h"

namespace hub::farms_test {
namespace {

using namespace engine;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Without the /api/v1 prefix, as sent() and waitForRequests() take it; handlers on the fake server
// are registered with the prefix added.
const std::string kTasks = "/farmers/farms/5/tasks";

// A negative total means the number of items given. Passing one makes the answer claim more rows
// than it carries, as with 100 items and a total of 101.
Json answer(std::vector<Json> items, std::int64_t total = -1) {
  return {{"items", items}, {"total", total < 0 ? static_cast<std::int64_t>(items.size()) : total}};
}

std::string param(const RecordedRequest& r, const char* name) { return r.queryParam(name).value_or("<none>"); }

// The first task has nothing but an id, so its heading "Task", type "general" and status "pending"
// are all defaults. The second has its own values, and type and description are joined in one
// line.
TEST(FarmTasks, FiltersAskForTheirStatusAndTasksShowTheirDefaults) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1" + kTasks,
                    answer({{{"id", 1}},
                            {{"id", 2},
                             {"title", "Clean house"},
                             {"task_type", "cleaning"},
                             {"status", "skipped"},
                             {"description", "Layers"}}}));
  app.go("/farms/5/tasks");
  app.settle();
  app.waitFor("Task");
  auto gets = app.sent("GET", kTasks);
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(param(gets[0], "status"), "pending");
  EXPECT_EQ(param(gets[0], "page"), "1");
  EXPECT_EQ(param(gets[0], "page_size"), "100");
  app.tester.expectText("general");
  app.tester.expectText("pending");
  app.tester.expectText("cleaning · Layers");

  app.tester.tap(byText("Done"));
  // Waiting for this request before the next tap fixes the order, so that gets[1] belongs to Done
  // and gets[2] to All.
  app.waitForRequests("GET", kTasks, 2);
  app.tester.tap(byText("All"));
  app.waitForRequests("GET", kTasks, 3);
  gets = app.sent("GET", kTasks);
  EXPECT_EQ(param(gets[1], "status"), "completed");
  // All is asked for by leaving the status out, not by sending a special value.
  EXPECT_EQ(param(gets[2], "status"), "<none>");
}

TEST(FarmTasks, AFailedLoadShowsAnErrorWithRetryAndMoreThanAPageIsPaged) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1" + kTasks, {{"detail", "down"}}, 500);
  app.go("/farms/5/tasks");
  app.settle();
  app.waitFor("Retry");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Failed to load tasks: ")));
  app.tester.expectNoText("Loading tasks...");

  std::vector<Json> first;
  for (int i = 0; i < 100; ++i) first.push_back({{"id", i + 1}, {"title", "Task " + std::to_string(i + 1)}});
  // One page holds 100 tasks, so a total of 101 makes two pages and the second has a single task.
  // The new handler replaces the failing one before Retry is tapped.
  app.server.on("GET", "/api/v1" + kTasks, [&](const RecordedRequest& r) {
    if (param(r, "page") == "2") return Reply::json(answer({{{"id", 101}, {"title", "Task 101"}}}, 101));
    return Reply::json(answer(first, 101));
  });
  app.tester.tap(byText("Retry"));
  app.waitFor("Page 1 of 2");
  app.tester.tap(byText("Next"));
  app.waitFor("Task 101");
  app.tester.expectText("Page 2 of 2");
  // 101 tasks end on page 2, so there is nothing to go on to.
  EXPECT_FALSE(app.tester.isEnabled(byText("Next")));

  // A full page from an answer that gives no total may have more behind it.
  app.server.on("GET", "/api/v1" + kTasks, [&](const RecordedRequest&) { return Reply::json({{"items", first}}); });
  // The filter is changed while page 2 shows, and the list starts again at page 1. The 100 rows
  // fill the page and no total is known, so the label has no "of" and Next stays enabled.
  app.tester.tap(byText("Done"));
  app.waitFor("Page 1");
  EXPECT_TRUE(app.tester.isEnabled(byText("Next")));
  EXPECT_FALSE(app.tester.isEnabled(byText("Previous")));
}

TEST(FarmTasks, StatusChangesFromTheMenuAndTheDialog) {
  AppHarness app("farmer", kWithLocalFarms);
  // The fixed answer ignores the status asked for, so a completed task shows under the default
  // pending filter.
  app.server.onJson("GET", "/api/v1" + kTasks, answer({{{"id", 4}, {"title", "Feed"}, {"status", "completed"}}}));
  app.server.onJson("PUT", "/api/v1" + kTasks + "/4", Json::object());
  app.go("/farms/5/tasks");
  app.settle();
  app.waitFor("Feed");
  // The menu sends even the status the task already has.
  app.tester.tap(byTooltip("Change status"));
  app.settle();
  app.tester.tap(byText("Mark completed"));
  app.waitForRequests("PUT", kTasks + "/4");
  EXPECT_EQ(app.sent("PUT", kTasks + "/4")[0].json(), (Json{{"status", "completed"}}));
  app.waitForRequests("GET", kTasks, 2);  // and reloads

  // The dialog does not.
  app.tester.tap(byText("Feed"));
  app.waitFor("Close (completed)");
  // Choosing the status the task already has closes the dialog without a request. The dialog is
  // then opened again and left by its close button, and after both the PUT count is still the 1
  // from the menu.
  app.tester.tap(byText("Mark completed"));
  app.settle();
  app.tester.tap(byText("Feed"));
  app.waitFor("Close (completed)");
  app.tester.tap(byText("Close (completed)"));
  app.settle();
  EXPECT_EQ(app.sent("PUT", kTasks + "/4").size(), 1u);

  // From here the change is refused, and the message names the method and the path without the
  // prefix.
  app.server.onJson("PUT", "/api/v1" + kTasks + "/4", {{"detail", "no"}}, 409);
  app.tester.tap(byText("Feed"));
  app.waitFor("Close (completed)");
  app.tester.tap(byText("Mark skipped"));
  app.waitForContaining("Error: PUT /farmers/farms/5/tasks/4");
}

// A task's card is busy from its tap until the status it chose is sent: a
// tap while that runs opens no second dialog and sends nothing more.
TEST(FarmTasks, ACardTappedWhileItsChangeRunsDoesNothing) {
  AppHarness app("farmer", kWithLocalFarms);
  // Holds the PUT's answer back until the test sets it, which keeps the card's change running for
  // as long as the test needs.
  bool released = false;
  app.server.onJson("GET", "/api/v1" + kTasks, answer({{{"id", 4}, {"title", "Feed"}, {"status", "pending"}}}));
  app.server.on("PUT", "/api/v1" + kTasks + "/4",
                [&](const RecordedRequest&) { return Reply::json(Json::object()).until([&] { return released; }); });
  app.go("/farms/5/tasks");
  app.waitFor("Feed");
  app.tester.tapTwice(byText("Feed"));
  app.waitFor("Close (pending)");
  app.tester.tap(byText("Mark skipped"));
  app.waitForRequests("PUT", kTasks + "/4");
  app.tester.tapWhileBusy(byText("Feed"));
  app.settle();
  // The list has not reloaded yet and would still say pending, so this is the text a second dialog
  // would show.
  EXPECT_FALSE(app.tester.exists(byText("Close (pending)")));
  // Lets the change finish. The PUTs are counted after the reload, so one sent late by the extra
  // taps would be seen as well.
  released = true;
  app.waitForRequests("GET", kTasks, 2);
  EXPECT_EQ(app.sent("PUT", kTasks + "/4").size(), 1u);
}

TEST(FarmTasks, CreatingSendsTheTrimmedTaskAndAFailureKeepsTheInput) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1" + kTasks, answer({}));
  app.go("/farms/5/tasks");
  app.settle();
  app.waitFor("No tasks");
  app.tester.tap(byText("New task"));
  app.waitFor("New farm task");
  // A title of spaces is empty once trimmed, so the form is refused and no POST goes out.
  app.tester.enterText(byFieldLabel("Title"), "   ");
  app.tester.tap(byText("Create"));
  app.waitFor("Task title is required");
  EXPECT_TRUE(app.sent("POST", kTasks).empty());

  // The first POST fails on purpose. The dialog is then opened again to show that what was typed
  // is still there.
  app.server.onJson("POST", "/api/v1" + kTasks, {{"detail", "down"}}, 503);
  app.tester.tap(byText("New task"));
  app.waitFor("New farm task");
  app.tester.enterText(byFieldLabel("Title"), "  Vaccinate  ");
  app.tester.enterText(byFieldLabel("Task type"), " ");
  app.tester.tap(byText("Task date"));
  app.settle();
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2023, 12, 1});
  app.tester.tap(byText("OK"));
  app.settle();
  app.tester.expectText("Dec 1, 2023");
  app.tester.tap(byText("Create"));
  app.waitForContaining("Error: POST /farmers/farms/5/tasks");

  app.server.onJson("POST", "/api/v1" + kTasks, {{"id", 9}});
  app.tester.tap(byText("New task"));
  app.waitFor("New farm task");
  // The field keeps its spaces as typed; trimming is done for the body, which has "Vaccinate".
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Title")), "  Vaccinate  ");
  app.tester.tap(byText("Create"));
  // The failed POST is counted too, so two are awaited and the body is read from index 1.
  app.waitForRequests("POST", kTasks, 2);
  Json body = app.sent("POST", kTasks)[1].json();
  EXPECT_EQ(body["farm_id"], 5);
  EXPECT_EQ(body["title"], "Vaccinate");
  // The blank typed into the task type is replaced by the default, and the description that was
  // not filled in has no key.
  EXPECT_EQ(body["task_type"], "general");
  EXPECT_FALSE(body.contains("description"));
  // The expected value is local midnight turned into UTC in the same way, so the check holds in
  // whatever zone the test runs.
  EXPECT_EQ(body["task_date"], platform::DateTime::local(2023, 12, 1).toUtc().toIso8601());
}

TEST(FarmTasks, ATaskShowsItsPickedDayInEveryZone) {
  for (const char* zone : {"Africa/Blantyre", "America/Bogota"}) {
    // Set before the app and the date are made, as both must use this zone. For 5 March the date
    // sent is 22:00 UTC on 4 March in Blantyre and 05:00 UTC on 5 March in Bogota.
    testsupport::TimeZoneScope scope(zone);
    AppHarness app("farmer", kWithLocalFarms);
    // What the creation of a task for 5 March sends from this zone.
    const std::string sent = platform::DateTime::local(2025, 3, 5).toUtc().toIso8601();
    app.server.onJson("GET", "/api/v1" + kTasks, answer({{{"id", 1}, {"title", "Vaccinate"}, {"task_date", sent}}}));
    app.go("/farms/5/tasks");
    app.settle();
    app.waitFor("Vaccinate");
    EXPECT_TRUE(app.tester.exists(byText("Mar 5, 2025 · general"))) << zone << " " << sent;
  }
}

}  // namespace
}  // namespace hub::farms_test
