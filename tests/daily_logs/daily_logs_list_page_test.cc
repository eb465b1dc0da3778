// The daily logs list and the record chooser through the real route rows,
// headless, against the fake back end.

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "engine/ui/scroll_controller.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::daily_logs {
namespace {

using namespace engine;
using testing::json;
using testing::RecordedRequest;
using testing::Reply;

// Farm 5's list as the fake server sees it. The requests() helper is given its paths without the
// "/api/v1" in front.
const char* kList = "/api/v1/farmers/farms/5/daily-logs";

// The handlers read these members when a request arrives, so a test may change them between two
// loads and the next load sees the new values. Tests that need other behaviour register the same
// path again after SetUp.
class DailyLogsList : public testing::DailyLogPageTest {
 protected:
  json items = json::array();
  // Set above the number of items, it gives the page a pager without the test having to hold that
  // many logs.
  std::int64_t total = -1;  // -1: the number of items
  json groups = json::array();
  // How many of the next list loads answer 500 before the normal answer returns.
  int failingLoads = 0;

  void SetUp() override {
    DailyLogPageTest::SetUp();
    server.on("GET", kList, [this](const RecordedRequest&) {
      // The first check keeps the counter from going below zero. With 1, the first load takes it
      // to 0 and fails, and the second gets the list.
      if (failingLoads > 0 && failingLoads--) return Reply::json({{"detail", "Server down"}}, 500);
      return Reply::json({{"items", items}, {"total", total < 0 ? std::int64_t(items.size()) : total}});
    });
    server.on("GET", "/api/v1/farmers/farms/5/recording-groups",
              [this](const RecordedRequest&) { return Reply::json(groups); });
  }

  // `extra` overwrites the defaults, for example the zero eggs. A log built without a group_id is
  // shown as "Whole farm".
  static json log(int id, const char* date, json extra = json::object()) {
    json record = {{"id", id}, {"farm_id", 5}, {"log_date", date}, {"eggs_collected", 0}};
    record.update(extra);
    return record;
  }
  std::vector<RecordedRequest> listRequests() { return server.requestsTo("GET", kList); }
  // For texts that appear after the loading is over, such as messages, or instead of the list,
  // such as the failure view. settle() waits just for the loading texts to go.
  void waitFor(const std::string& text) {
    app.tester.pumpUntil([&] { return app.tester.exists(byText(text)); }, std::chrono::seconds(10));
  }
  // Index of a shown text in reading order (-1 when absent).
  int position(const std::string& text) {
    const auto texts = app.tester.visibleTexts();
    auto it = std::find(texts.begin(), texts.end(), text);
    return it == texts.end() ? -1 : int(it - texts.begin());
  }
};

TEST_F(DailyLogsList, DaysStartCollapsedAndADayWithTwoGroupsShowsItsTotalsByGroup) {
  items = {log(15, "2024-05-06T10:00:00",
               {{"eggs_collected", 20},
                {"mortality_count", 1},
                {"group_id", 3},
                {"group_name", "House A"},
                {"notes", "Two pecked"}}),
           log(12, "2024-05-06T07:30:00", {{"eggs_collected", 10}, {"feed_quantity", 2.5}}),
           log(9, "2024-05-05", {{"eggs_collected", 8}})};
  open("/farms/5/daily-logs");
  app.tester.expectText("Daily Records");
  app.tester.expectText("Monday, May 6");
  app.tester.expectText("Sunday, May 5");
  EXPECT_LT(position("Monday, May 6"), position("Sunday, May 5"));
  // The closed day's header sums both groups: 20 + 10 eggs. The feed comes from log 12 alone and
  // the mortality from log 15 alone.
  app.tester.expectText("30 eggs");
  app.tester.expectText("2.5 kg feed");
  app.tester.expectText("1 mortality");
  app.tester.expectNoText("Day total");

  app.tester.tap(byText("Monday, May 6"));
  app.tester.pump();
  app.tester.expectText("Day total");
  app.tester.expectText("By group");
  // position() gives -1 for an absent text, which would pass the order check below, so the text's
  // presence is asserted first.
  ASSERT_GE(position("House A"), 0);
  EXPECT_LT(position("By group"), position("Whole farm"));
  EXPECT_LT(position("House A"), position("Whole farm"));
  app.tester.expectText("1 mort.");
  app.tester.expectText("Two pecked");
  app.tester.expectText("7:30 AM");

  // Opening a second day leaves the first one open, so "Day total" is there twice. Tapping the
  // first day again closes just that one.
  app.tester.tap(byText("Sunday, May 5"));
  app.tester.pump();
  EXPECT_EQ(app.tester.count(byText("Day total")), 2);
  EXPECT_EQ(app.tester.count(byText("By group")), 1);  // a day of whole-farm records only has none
  app.tester.tap(byText("Monday, May 6"));
  app.tester.pump();
  EXPECT_EQ(app.tester.count(byText("Day total")), 1);
}

TEST_F(DailyLogsList, EditDayAndARecordOpenTheirPages) {
  items = {log(15, "2024-05-06"), log(12, "2024-05-06")};
  // The day's edit page reads the day's records.
  server.on("GET", std::string(kList) + "/:id", [this](const RecordedRequest& r) {
    for (const auto& item : items)
      if (item["id"] == std::stoll(r.param("id"))) return Reply::json(item);
    return Reply::json({{"detail", "Not found"}}, 404);
  });
  open("/farms/5/daily-logs");
  app.tester.tap(byText("Monday, May 6"));
  app.tester.pump();
  app.tester.tap(byText("Edit day"));
  app.tester.pumpUntil([&] { return !app.router().isNavigating(); });
  // The ids are in ascending order although the list shows 15 before 12.
  EXPECT_EQ(app.router().location(), "/farms/5/egg-production/edit-day?date=2024-05-06&ids=12,15");
  app.tester.back();
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/5/daily-logs"; });
  // The day is still open after coming back, so its records can be tapped without opening it
  // again. Neither record has a group, so both read "Whole farm", and the first is 15, as in the
  // answer.
  app.tester.tap(byText("Whole farm").first());
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/5/daily-logs/15"; }, std::chrono::seconds(10));
}

TEST_F(DailyLogsList, ADeleteIsConfirmedThenReloadsAndAFailureIsShown) {
  // Supplies the delete handler that works on `stored`. The list handler below is registered after
  // it and answers from the same vector, so a deleted log is missing from the next load.
  keepLogs(5);
  stored = {log(12, "2024-05-06T00:00:00.000"), log(13, "2024-05-07T00:00:00.000")};
  // Puts log 12 into the local database as well, so that the check further down can see it leave.
  cache(stored[0]);
  server.on("GET", kList, [this](const RecordedRequest&) {
    return Reply::json({{"items", stored}, {"total", stored.size()}});
  });
  open("/farms/5/daily-logs");
  app.tester.tap(byText("Monday, May 6"));
  app.tester.pump();

  app.tester.select(byTooltip("Entry actions"), "Delete entry");
  app.tester.pump();
  app.tester.expectText("Delete entry?");
  app.tester.expectText("This will permanently delete this daily record. This cannot be undone.");
  app.tester.tap(byText("Cancel"));
  app.tester.pump();
  EXPECT_EQ(requests("DELETE", "/farmers/farms/5/daily-logs/12"), 0u);
  // Taken after the cancelled attempt, so that the confirmed delete can be shown to cause exactly
  // one more load, of page 1.
  const size_t loads = listRequests().size();

  app.tester.select(byTooltip("Entry actions"), "Delete entry");
  app.tester.pump();
  app.tester.tap(byText("Delete"));
  waitFor("Entry deleted");
  EXPECT_EQ(requests("DELETE", "/farmers/farms/5/daily-logs/12"), 1u);
  EXPECT_EQ(listRequests().size(), loads + 1);
  EXPECT_EQ(listRequests().back().queryParam("page"), "1");
  app.tester.expectNoText("Monday, May 6");
  // The delete has to remove the local copy too, not just the one on the back end.
  EXPECT_EQ(app.sql("SELECT COUNT(*) AS n FROM daily_farm_logs WHERE server_id = 12")[0]["n"], 0);

  // From here on a delete is refused. The page shows the back end's detail text after "Error: "
  // and keeps the log in the list.
  server.onJson("DELETE", std::string(kList) + "/:id", {{"detail", "Locked"}}, 409);
  app.tester.tap(byText("Tuesday, May 7"));
  app.tester.pump();
  app.tester.select(byTooltip("Entry actions"), "Delete entry");
  app.tester.pump();
  app.tester.tap(byText("Delete"));
  // Waits for the start of the message alone, so that a wrong detail fails at once in the exact
  // check below instead of running into the time limit.
  app.tester.pumpUntil([&] { return !app.tester.findAll(byTextContaining("Error: ")).empty(); },
                       std::chrono::seconds(10));
  app.tester.expectText("Error: Locked");
  app.tester.expectText("Tuesday, May 7");
}

// Saving offline and sending are two separate steps here, as the harness syncs just when asked.
// The open list must stay unchanged after the first and load again by itself after the second.
TEST_F(DailyLogsList, ALogSavedOfflineJoinsTheOpenListWhenTheSyncSendsIt) {
  keepLogs(5);
  stored = {log(12, "2024-05-06T00:00:00.000")};
  open("/farms/5/daily-logs");
  app.tester.expectText("Monday, May 6");

  goOffline();
  auto service = app.container().read(dailyFarmLogOfflineServiceProvider);
  const auto saved =
      engine::runUntilComplete(service->saveLog(5, {{"log_date", "2024-05-07T00:00:00.000"}, {"eggs_collected", 3}}));
  // The rest of the test means nothing if the log went straight to the back end, so it stops here
  // in that case.
  ASSERT_FALSE(saved.syncedOnline);
  settle();
  app.tester.expectNoText("Tuesday, May 7");
  const size_t loads = listRequests().size();

  goOnline();
  engine::runUntilComplete(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  waitFor("Tuesday, May 7");
  // The sync may cause more than one reload, so the test asks for more loads and not for an exact
  // number.
  EXPECT_GT(listRequests().size(), loads);
  app.tester.expectText("Monday, May 6");
  EXPECT_FALSE(onStartPage());
}

// The answer for House A is held back until the user has gone back to "All". The page has to drop
// it when it comes, or the list would show House A's log under the "All" chip.
TEST_F(DailyLogsList, ALateAnswerForAnEarlierFilterNeverReplacesTheOneChosenLast) {
  groups = {{{"id", 3}, {"name", "House A"}}};
  // Atomic, so that the test and the reply's callbacks can share them whichever thread the
  // callbacks run on.
  std::atomic<bool> released{false}, lateSent{false};
  server.on("GET", kList, [&](const RecordedRequest& r) {
    if (r.queryParam("group_id") != "3") return Reply::json({{"items", {log(1, "2024-05-06")}}, {"total", 1}});
    const json houseA = {{"items", {log(2, "2024-05-07", {{"group_id", 3}})}}, {"total", 1}};
    Reply reply = Reply::json(houseA);
    reply.until([&] { return released.load(); });
    // Runs when the held answer is finally made and tells the test that it is on its way.
    reply.madeWhenReleased = [&lateSent, houseA] {
      lateSent = true;
      return Reply::json(houseA);
    };
    return reply;
  });
  open("/farms/5/daily-logs");
  app.tester.expectText("Monday, May 6");

  app.tester.tap(byText("House A"));
  // The request for House A must have reached the server before "All" is tapped, or there would be
  // no late answer to test.
  app.tester.pumpUntil([&] { return listRequests().back().queryParam("group_id") == "3"; });
  app.tester.tap(byText("All"));
  settle();
  app.tester.expectText("Monday, May 6");
  released = true;
  // Without this wait the checks below could pass simply because the late answer had not been sent
  // yet. The settle() after it gives the page time to take the answer in.
  app.tester.pumpUntil([&] { return lateSent.load(); });
  settle();
  app.tester.expectText("Monday, May 6");
  app.tester.expectNoText("Tuesday, May 7");
  EXPECT_TRUE(app.tester.isSelected(byText("All")));
}

TEST_F(DailyLogsList, ThePagerAppearsAboveTwentyFourRecords) {
  items = {log(1, "2024-05-06")};
  // 24 records fill exactly one page of 24, so there is no pager. With 25 there are two pages,
  // whatever number of items the answer itself carries.
  total = 24;
  open("/farms/5/daily-logs");
  EXPECT_EQ(listRequests().back().queryParam("page_size"), "24");
  app.tester.expectNoText("Page 1 of 1");

  total = 25;
  app.tester.pullToRefresh(byKind(PrimitiveKind::Refresh));
  settle();
  app.tester.expectText("Page 1 of 2");
  // At each end of the range the button that would leave it is disabled.
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Previous")));
  app.tester.tap(byTooltip("Next"));
  settle();
  EXPECT_EQ(listRequests().back().queryParam("page"), "2");
  app.tester.expectText("Page 2 of 2");
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Next")));
}

// Whether the next page's answer comes before or after its loading view is
// drawn depends on the network: either way the new page opens at its top.
TEST_F(DailyLogsList, ANewPageOpensAtItsTopHoweverFastItsAnswerComes) {
  // One log on each of 24 days gives 24 day rows, enough for the list to scroll.
  for (int day = 1; day <= 24; ++day) {
    char date[24];  // room for any int, as -Og cannot see the day stays below 25
    std::snprintf(date, sizeof date, "2024-05-%02d", day);
    items.push_back(log(day, date));
  }
  // 72 records at 24 a page make three pages, enough for the fast and the slow page change below.
  total = 72;
  groups = {{{"id", 3}, {"name", "House A"}}};
  // The handler holds a reference to it, so a later change applies to the answers that follow.
  int answerDelayMs = 0;
  server.on("GET", kList, [&](const RecordedRequest&) {
    return Reply::json({{"items", items}, {"total", total}}).after(std::chrono::milliseconds(answerDelayMs));
  });
  open("/farms/5/daily-logs");
  const Finder list = descendant(byKind(PrimitiveKind::Refresh), byKind(PrimitiveKind::Scroll)).first();
  // The scroll area is looked up on each call and not kept, as a reload may put a new one in its
  // place.
  auto offset = [&] { return app.tester.primitive(list).scrollController()->offset(); };
  // Acts, then lets the answer in before the frame that would show the
  // loading view: the main loop alone, no frame, until the loopback answer
  // has long been taken in.
  auto answeredBeforeAFrame = [&](const std::function<void()>& act) {
    const size_t loads = listRequests().size();
    act();
    // 300'000 microseconds, that is 0.3 seconds. The loop below runs pending events without
    // blocking and sleeps a millisecond when there are none, so it does not spin.
    const gint64 deadline = g_get_monotonic_time() + 300'000;
    while (g_get_monotonic_time() < deadline)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    // Shows that the action did cause a load. A failed ASSERT leaves just this lambda, not the
    // whole test.
    ASSERT_GT(listRequests().size(), loads);
    app.tester.pump();
  };

  // Another filter is a new list, on its first page as the last one was.
  app.tester.scroll(list, 400);
  // If the list had not moved, an offset of 0 after the load would prove nothing.
  ASSERT_GT(offset(), 0);
  // The chip's callback is called directly, as a tap through the tester could draw a frame before
  // the answer is in.
  answeredBeforeAFrame([&] { app.tester.primitive(byText("House A")).toggled(true); });
  EXPECT_EQ(listRequests().back().queryParam("group_id"), "3");
  app.tester.expectText("Page 1 of 3");
  EXPECT_EQ(offset(), 0);

  app.tester.scroll(list, 400);
  ASSERT_GT(offset(), 0);
  answeredBeforeAFrame([&] { app.tester.primitive(byTooltip("Next")).tap(); });
  app.tester.expectText("Page 2 of 3");
  EXPECT_EQ(offset(), 0);

  // Slow: the loading view is drawn first.
  app.tester.scroll(list, 400);
  ASSERT_GT(offset(), 0);
  // The answer now takes 200 ms, so the loading view is on screen right after the tap.
  answerDelayMs = 200;
  app.tester.tap(byTooltip("Next"));
  app.tester.expectText("Loading records...");
  settle();
  app.tester.expectText("Page 3 of 3");
  EXPECT_EQ(offset(), 0);
}

TEST_F(DailyLogsList, GroupChipsFilterAndAnEmptyFilteredAnswerKeepsThem) {
  items = {log(1, "2024-05-06")};
  open("/farms/5/daily-logs");
  app.tester.expectNoText("All");  // no groups, no filter: no chips

  // The second group has no name and gets the chip "Group". Pulling to refresh reads the groups
  // again as well as the logs, so the chips appear without leaving the page.
  groups = {{{"id", 3}, {"name", "House A"}}, {{"id", 4}}};
  app.tester.pullToRefresh(byKind(PrimitiveKind::Refresh));
  settle();
  EXPECT_TRUE(app.tester.isSelected(byText("All")));
  app.tester.expectText("Group");

  // An empty answer under a filter must leave the chips in place, or the user could not choose
  // another filter.
  items = json::array();
  app.tester.tap(byText("Whole farm").first());
  settle();
  // "Whole farm" is a filter of its own, sent as group 0, while "All" leaves the parameter out, as
  // the last check shows.
  EXPECT_EQ(listRequests().back().queryParam("group_id"), "0");
  app.tester.expectText("No daily records yet");
  app.tester.expectText("Start logging eggs, feed, and observations to see them here—by date and by group.");
  EXPECT_TRUE(app.tester.isSelected(byText("Whole farm")));

  app.tester.tap(byText("House A"));
  settle();
  EXPECT_EQ(listRequests().back().queryParam("group_id"), "3");
  app.tester.tap(byText("All"));
  settle();
  EXPECT_FALSE(listRequests().back().queryParam("group_id"));
}

// The first load fails and uses up the counter, so the retry gets the list.
TEST_F(DailyLogsList, AFailedLoadOffersARetry) {
  failingLoads = 1;
  items = {log(1, "2024-05-06")};
  engine::detach(app.router().pushAny("/farms/5/daily-logs"));
  waitFor("Failed to load records");
  app.tester.tap(byText("Try Again"));
  settle();
  app.tester.expectText("Monday, May 6");
}

TEST_F(DailyLogsList, OpenDaysStayOpenAcrossReloads) {
  items = {log(1, "2024-05-06"), log(2, "2024-05-05")};
  // 30 records make two pages, which enables "Next". The handler ignores the page number, so page
  // 2 brings the same two days.
  total = 30;
  open("/farms/5/daily-logs");
  app.tester.tap(byText("Monday, May 6"));
  app.tester.pump();
  app.tester.pullToRefresh(byKind(PrimitiveKind::Refresh));
  settle();
  app.tester.tap(byTooltip("Next"));
  settle();
  // One total means that 6 May is still open after the refresh and the page change, and that 5 May
  // is still closed.
  EXPECT_EQ(app.tester.count(byText("Day total")), 1);
}

TEST_F(DailyLogsList, MissedDaysAreReportedOnlyWhenThereAreAny) {
  items = {log(1, "2024-05-06")};
  open("/farms/5/daily-logs");
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/missed", {{"count", 0}});
  app.tester.tap(byTooltip("Check missed logs"));
  app.tester.pumpUntil([&] { return requests("GET", "/farmers/farms/5/daily-logs/missed") == 1; });
  // A message for zero days would need a moment to appear after the answer, so its absence is
  // checked after some more time and not at once.
  app.tester.pump(Millis(100));
  EXPECT_EQ(position("You have 0 missed log(s) in the last 30 days"), -1);
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/missed", {{"count", 3}});
  app.tester.tap(byTooltip("Check missed logs"));
  waitFor("You have 3 missed log(s) in the last 30 days");
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/farmers/farms/5/daily-logs/missed").back().queryParam("days"), "30");
}

// "new" and "insights" stand where a log's id would, so the routes have to match them first. The
// first opens the entry form and the second leads on to the analytics page. A farm id that is not
// a number does not open the list.
TEST_F(DailyLogsList, TheLiteralSegmentsAreNotReadAsTheDayOfALog) {
  open("/farms/5/daily-logs/new");
  app.tester.expectText("Daily Farm Log");
  app.tester.expectNoText("New Daily Log");
  app.tester.back();
  open("/farms/5/daily-logs/insights");
  EXPECT_EQ(app.router().location(), "/farms/5/analytics/daily-records");
  app.tester.back();
  open("/farms/x/daily-logs");
  app.tester.expectNoText("Daily Records");
}

TEST_F(DailyLogsList, AddRecordOpensTheChooserWhoseCardsOpenTheirForms) {
  open("/farms/7/records/new");
  app.tester.expectText("Add Farm Record");
  app.tester.expectText("Select Record Type");
  for (const char* name :
       {"Daily Farm Log", "Egg Production Record", "Feed Usage Record", "Incubator / Hatchery Record",
        "Chick / Grower Batch Record", "Medication / Treatment Record", "Breeding / Fertility Record", "Sales Record",
        "Other Record"})
    app.tester.expectText(name);
  // Each of the nine cards has its own "Add", so the count also shows that there is no tenth card.
  EXPECT_EQ(app.tester.count(byText("Add")), 9);
  app.tester.tap(byText("Medication / Treatment Record"));
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/7/health-treatments/new"; });
  app.tester.back();
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/7/records/new"; });
  app.tester.tap(byTooltip("Close"));
  // The chooser was pushed over the start page, so closing it leads back there.
  app.tester.pumpUntil([&] { return onStartPage(); });

  open("/farms/5/daily-logs");
  // An empty list offers its own way to the chooser, which must carry the list's farm, 5, and not
  // the 7 used above.
  app.tester.tap(byText("Add your first record"));
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/5/records/new"; });
}

}  // namespace
}  // namespace hub::daily_logs
