// The daily logs list and the record chooser through the real route rows,
// headless, against the fake back end.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/daily_logs/daily_log_page_fixture.h"

namespace hub::farmer {
namespace {

using namespace engine;
using testing::json;
using testing::RecordedRequest;
using testing::Reply;

const char* kList = "/api/v1/farmers/farms/5/daily-logs";

class DailyLogsList : public testing::DailyLogPageTest {
 protected:
  json items = json::array();
  std::int64_t total = -1;  // -1: the number of items
  json groups = json::array();
  int failingLoads = 0;

  void SetUp() override {
    DailyLogPageTest::SetUp();
    server.on("GET", kList, [this](const RecordedRequest&) {
      if (failingLoads > 0 && failingLoads--) return Reply::json({{"detail", "Server down"}}, 500);
      return Reply::json({{"items", items}, {"total", total < 0 ? std::int64_t(items.size()) : total}});
    });
    server.on("GET", "/api/v1/farmers/farms/5/recording-groups", [this](const RecordedRequest&) { return Reply::json(groups); });
  }

  static json log(int id, const char* date, json extra = json::object()) {
    json record = {{"id", id}, {"farm_id", 5}, {"log_date", date}, {"eggs_collected", 0}};
    record.update(extra);
    return record;
  }
  std::vector<RecordedRequest> listRequests() { return server.requestsTo("GET", kList); }
  void waitFor(const std::string& text) {
    tester->pumpUntil([&] { return tester->exists(byText(text)); }, std::chrono::seconds(10));
  }
  // Index of a shown text in reading order (-1 when absent).
  int position(const std::string& text) {
    const auto texts = tester->visibleTexts();
    auto it = std::find(texts.begin(), texts.end(), text);
    return it == texts.end() ? -1 : int(it - texts.begin());
  }
};

TEST_F(DailyLogsList, DaysStartCollapsedAndADayWithTwoGroupsShowsItsTotalsByGroup) {
  items = {log(15, "2024-05-06T10:00:00", {{"eggs_collected", 20}, {"mortality_count", 1}, {"group_id", 3},
                                             {"group_name", "House A"}, {"notes", "Two pecked"}}),
           log(12, "2024-05-06T07:30:00", {{"eggs_collected", 10}, {"feed_quantity", 2.5}}),
           log(9, "2024-05-05", {{"eggs_collected", 8}})};
  open("/farms/5/daily-logs");
  tester->expectText("Daily Records");
  tester->expectText("Monday, May 6");
  tester->expectText("Sunday, May 5");
  EXPECT_LT(position("Monday, May 6"), position("Sunday, May 5"));
  tester->expectText("30 eggs");
  tester->expectText("2.5 kg feed");
  tester->expectText("1 mortality");
  tester->expectNoText("Day total");

  tester->tap(byText("Monday, May 6"));
  tester->pump();
  tester->expectText("Day total");
  tester->expectText("By group");
  ASSERT_GE(position("House A"), 0);
  EXPECT_LT(position("By group"), position("Whole farm"));
  EXPECT_LT(position("House A"), position("Whole farm"));
  tester->expectText("1 mort.");
  tester->expectText("Two pecked");
  tester->expectText("7:30 AM");

  tester->tap(byText("Sunday, May 5"));
  tester->pump();
  EXPECT_EQ(tester->count(byText("Day total")), 2);
  EXPECT_EQ(tester->count(byText("By group")), 1);  // a day of whole-farm records only has none
  tester->tap(byText("Monday, May 6"));
  tester->pump();
  EXPECT_EQ(tester->count(byText("Day total")), 1);
}

TEST_F(DailyLogsList, EditDayAndARecordOpenTheirPages) {
  items = {log(15, "2024-05-06"), log(12, "2024-05-06")};
  open("/farms/5/daily-logs");
  tester->tap(byText("Monday, May 6"));
  tester->pump();
  tester->tap(byText("Edit day"));
  tester->pumpUntil([&] { return !router->isNavigating(); });
  EXPECT_EQ(router->location(), "/farms/5/egg-production/edit-day?date=2024-05-06&ids=12,15");
  tester->back();
  tester->pumpUntil([&] { return router->location() == "/farms/5/daily-logs"; });
  tester->tap(byText("Whole farm").first());
  tester->pumpUntil([&] { return router->location() == "/farms/5/daily-logs/15"; }, std::chrono::seconds(10));
}

TEST_F(DailyLogsList, ADeleteIsConfirmedThenReloadsAndAFailureIsShown) {
  keepLogs(5);
  stored = {log(12, "2024-05-06T00:00:00.000"), log(13, "2024-05-07T00:00:00.000")};
  cache(stored[0]);
  server.on("GET", kList, [this](const RecordedRequest&) { return Reply::json({{"items", stored}, {"total", stored.size()}}); });
  open("/farms/5/daily-logs");
  tester->tap(byText("Monday, May 6"));
  tester->pump();

  tester->select(byTooltip("Entry actions"), "Delete entry");
  tester->pump();
  tester->expectText("Delete entry?");
  tester->expectText("This will permanently delete this daily record. This cannot be undone.");
  tester->tap(byText("Cancel"));
  tester->pump();
  EXPECT_EQ(requests("DELETE", "/farmers/farms/5/daily-logs/12"), 0u);
  const size_t loads = listRequests().size();

  tester->select(byTooltip("Entry actions"), "Delete entry");
  tester->pump();
  tester->tap(byText("Delete"));
  waitFor("Entry deleted");
  EXPECT_EQ(requests("DELETE", "/farmers/farms/5/daily-logs/12"), 1u);
  EXPECT_EQ(listRequests().size(), loads + 1);
  EXPECT_EQ(listRequests().back().queryParam("page"), "1");
  tester->expectNoText("Monday, May 6");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs WHERE server_id = 12")[0]["n"], 0);

  server.onJson("DELETE", std::string(kList) + "/:id", {{"detail", "Locked"}}, 409);
  tester->tap(byText("Tuesday, May 7"));
  tester->pump();
  tester->select(byTooltip("Entry actions"), "Delete entry");
  tester->pump();
  tester->tap(byText("Delete"));
  tester->pumpUntil([&] { return !tester->findAll(byTextContaining("Error: ")).empty(); }, std::chrono::seconds(10));
  tester->expectText("Error: Locked");
  tester->expectText("Tuesday, May 7");
}

TEST_F(DailyLogsList, ThePagerAppearsAboveTwentyFourRecords) {
  items = {log(1, "2024-05-06")};
  total = 24;
  open("/farms/5/daily-logs");
  EXPECT_EQ(listRequests().back().queryParam("page_size"), "24");
  tester->expectNoText("Page 1 of 1");

  total = 25;
  tester->pullToRefresh(byKind(PrimitiveKind::Refresh));
  settle();
  tester->expectText("Page 1 of 2");
  EXPECT_FALSE(tester->isEnabled(byTooltip("Previous")));
  tester->tap(byTooltip("Next"));
  settle();
  EXPECT_EQ(listRequests().back().queryParam("page"), "2");
  tester->expectText("Page 2 of 2");
  EXPECT_FALSE(tester->isEnabled(byTooltip("Next")));
}

TEST_F(DailyLogsList, GroupChipsFilterAndAnEmptyFilteredAnswerKeepsThem) {
  items = {log(1, "2024-05-06")};
  open("/farms/5/daily-logs");
  tester->expectNoText("All");  // no groups, no filter: no chips

  groups = {{{"id", 3}, {"name", "House A"}}, {{"id", 4}}};
  tester->pullToRefresh(byKind(PrimitiveKind::Refresh));
  settle();
  EXPECT_TRUE(tester->isSelected(byText("All")));
  tester->expectText("Group");

  items = json::array();
  tester->tap(byText("Whole farm").first());
  settle();
  EXPECT_EQ(listRequests().back().queryParam("group_id"), "0");
  tester->expectText("No daily records yet");
  tester->expectText("Start logging eggs, feed, and observations to see them here—by date and by group.");
  EXPECT_TRUE(tester->isSelected(byText("Whole farm")));

  tester->tap(byText("House A"));
  settle();
  EXPECT_EQ(listRequests().back().queryParam("group_id"), "3");
  tester->tap(byText("All"));
  settle();
  EXPECT_FALSE(listRequests().back().queryParam("group_id"));
}

TEST_F(DailyLogsList, AFailedLoadOffersARetry) {
  failingLoads = 1;
  items = {log(1, "2024-05-06")};
  engine::detach(router->pushAny("/farms/5/daily-logs"));
  waitFor("Failed to load records");
  tester->tap(byText("Try Again"));
  settle();
  tester->expectText("Monday, May 6");
}

TEST_F(DailyLogsList, OpenDaysStayOpenAcrossReloads) {
  items = {log(1, "2024-05-06"), log(2, "2024-05-05")};
  total = 30;
  open("/farms/5/daily-logs");
  tester->tap(byText("Monday, May 6"));
  tester->pump();
  tester->pullToRefresh(byKind(PrimitiveKind::Refresh));
  settle();
  tester->tap(byTooltip("Next"));
  settle();
  EXPECT_EQ(tester->count(byText("Day total")), 1);
}

TEST_F(DailyLogsList, MissedDaysAreReportedOnlyWhenThereAreAny) {
  items = {log(1, "2024-05-06")};
  open("/farms/5/daily-logs");
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/missed", {{"count", 0}});
  tester->tap(byTooltip("Check missed logs"));
  tester->pumpUntil([&] { return requests("GET", "/farmers/farms/5/daily-logs/missed") == 1; });
  tester->pump(Millis(100));
  EXPECT_EQ(position("You have 0 missed log(s) in the last 30 days"), -1);
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/missed", {{"count", 3}});
  tester->tap(byTooltip("Check missed logs"));
  waitFor("You have 3 missed log(s) in the last 30 days");
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/farmers/farms/5/daily-logs/missed").back().queryParam("days"), "30");
}

TEST_F(DailyLogsList, TheLiteralSegmentsAreNotReadAsTheDayOfALog) {
  open("/farms/5/daily-logs/new");
  tester->expectText("Daily Farm Log");
  tester->expectNoText("New Daily Log");
  tester->back();
  open("/farms/5/daily-logs/insights");
  EXPECT_EQ(router->location(), "/farms/5/analytics/daily-records");
  tester->back();
  open("/farms/x/daily-logs");
  tester->expectNoText("Daily Records");
}

TEST_F(DailyLogsList, AddRecordOpensTheChooserWhoseCardsOpenTheirForms) {
  open("/farms/7/records/new");
  tester->expectText("Add Farm Record");
  tester->expectText("Select Record Type");
  for (const char* name : {"Daily Farm Log", "Egg Production Record", "Feed Usage Record", "Incubator / Hatchery Record",
                           "Chick / Grower Batch Record", "Medication / Treatment Record", "Breeding / Fertility Record",
                           "Sales Record", "Other Record"})
    tester->expectText(name);
  EXPECT_EQ(tester->count(byText("Add")), 9);
  tester->tap(byText("Medication / Treatment Record"));
  tester->pumpUntil([&] { return router->location() == "/farms/7/health-treatments/new"; });
  tester->back();
  tester->pumpUntil([&] { return router->location() == "/farms/7/records/new"; });
  tester->tap(byTooltip("Close"));
  tester->pumpUntil([&] { return onStartPage(); });

  open("/farms/5/daily-logs");
  tester->tap(byText("Add your first record"));
  tester->pumpUntil([&] { return router->location() == "/farms/5/records/new"; });
}

}  // namespace
}  // namespace hub::farmer
