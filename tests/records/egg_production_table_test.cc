// The egg production table against the fake back end.

#include "records_app.h"

namespace hub::farm_records::testing {
namespace {

using namespace engine;

// Builds one stored record. Without a collected count the key is left out altogether, not sent as
// null or 0, while sold and broken are always sent.
json day(int id, const char* date, std::optional<int> collected, int sold = 0, int broken = 0) {
  json r = {{"id", id}, {"log_date", date}, {"eggs_sold", sold}, {"eggs_broken", broken}};
  if (collected) r["eggs_collected"] = *collected;
  return r;
}

// Serves `records` in pages of 20, the total being their number.
void servePages(RecordsApp& t, std::vector<json>& records) {
  // The handler holds the vector by reference, so it must outlive every request the page can still
  // make.
  t.server.on("GET", kLogs, [&records](const RecordedRequest& r) {
    const size_t page = std::stoul(r.queryParam("page").value_or("1"));
    json items = json::array();
    // With 21 records, page 2 runs from index 20 to 20 and gives one item. A page past the end
    // gives an empty list, still with the full total.
    for (size_t i = (page - 1) * 20; i < records.size() && i < page * 20; ++i) items.push_back(records[i]);
    return Reply::json({{"items", items}, {"total", records.size()}});
  });
}

// Keeps the order of visibleTexts() and drops everything not wanted, so the sort test can compare
// the order of the rows. The order of `wanted` plays no part.
std::vector<std::string> columnTexts(RecordsApp& t, const std::vector<std::string>& wanted) {
  std::vector<std::string> seen;
  for (const auto& text : t.tester.visibleTexts())
    if (std::find(wanted.begin(), wanted.end(), text) != wanted.end()) seen.push_back(text);
  return seen;
}

TEST(EggProductionTable, PagesOfTwentyWithThePagerFromTwentyOneRecords) {
  RecordsApp t;
  std::vector<json> records;
  // 21 is the smallest number that needs a second page: 20 records and 1 more.
  for (int i = 0; i < 21; ++i) records.push_back(day(i + 1, "2025-03-01T00:00:00", 10));
  servePages(t, records);
  t.open("/farms/5/egg-production/table");
  t.waitFor("Page 1 of 2");
  t.tester.expectText("Egg Production Records");
  const auto first = t.sent("GET", kLogsPath).at(0);
  EXPECT_EQ(first.queryParam("page"), "1");
  EXPECT_EQ(first.queryParam("page_size"), "20");
  // Without a chosen range the parameter is absent, not empty.
  EXPECT_EQ(first.queryParam("start_date"), std::nullopt);
  EXPECT_FALSE(t.tester.isEnabled(byText("Previous")));
  t.tester.tap(byText("Next"));
  t.waitFor("Page 2 of 2");
  EXPECT_FALSE(t.tester.isEnabled(byText("Next")));
  EXPECT_EQ(t.sent("GET", kLogsPath).at(1).queryParam("page"), "2");
}

TEST(EggProductionTable, AnEmptyPageBehindTheTotalLeadsBackToTheLastPageWithRecords) {
  RecordsApp t;
  std::vector<json> records;
  // 41 records make pages of 20, 20 and 1.
  for (int i = 0; i < 41; ++i) records.push_back(day(i + 1, "2025-03-01T00:00:00", 10));
  servePages(t, records);
  t.open("/farms/5/egg-production/table");
  t.waitFor("Page 1 of 3");
  t.tester.tap(byText("Next"));
  t.waitFor("Page 2 of 3");
  // The last records went while the page was open.
  t.server.on("GET", kLogs, [&](const RecordedRequest& r) {
    // Page 3 is now empty although the total still says 41, so the total alone goes on promising
    // three pages.
    if (r.queryParam("page") == "3") return Reply::json({{"items", json::array()}, {"total", 41}});
    return Reply::json({{"items", {records[0]}}, {"total", 41}});
  });
  t.tester.tap(byText("Next"));
  t.waitFor("No egg production records");
  t.tester.expectNoText("Page 3 of 3");
  t.tester.tap(byText("Go to last page"));
  t.waitFor("Page 2 of 3");
  // The button must ask for page 2, the last one that gave records. Going by the total, 41 over
  // 20, would lead to the empty page 3 again.
  EXPECT_EQ(t.sent("GET", kLogsPath).back().queryParam("page"), "2");
}

TEST(EggProductionTable, SortingKeepsRecordsWithoutAValueLastBothWays) {
  RecordsApp t;
  // Day 2 has no collected count. The others have 10, 12 and 11, so sorting by value differs from
  // sorting by date.
  std::vector<json> records = {day(1, "2025-03-01T00:00:00", 10), day(2, "2025-03-02T00:00:00", std::nullopt),
                               day(3, "2025-03-03T00:00:00", 12), day(4, "2025-03-04T00:00:00", 11)};
  servePages(t, records);
  t.open("/farms/5/egg-production/table");
  t.waitFor("Total Collected");
  t.tester.expectText("33");   // total collected
  // The record without a count is part of the divisor: 33 / 4 = 8.25, shown as 8.3. Over the three
  // counted records it would be 11.
  t.tester.expectText("8.3");  // 33 over 4 records, one decimal
  t.tester.expectText("Mar 4, 2025");
  const std::vector<std::string> days = {"Mar 1, 2025", "Mar 2, 2025", "Mar 3, 2025", "Mar 4, 2025"};
  // The first tap sorts upwards: 10, 11, 12, then the record without a value.
  t.tester.tap(byText("Collected"));
  t.tester.pumpUntilSettled();
  EXPECT_EQ(columnTexts(t, days),
            (std::vector<std::string>{"Mar 1, 2025", "Mar 4, 2025", "Mar 3, 2025", "Mar 2, 2025"}));
  // The second tap turns only the values round. Reversing the whole list would put Mar 2 first.
  t.tester.tap(byText("Collected"));
  t.tester.pumpUntilSettled();
  EXPECT_EQ(columnTexts(t, days),
            (std::vector<std::string>{"Mar 3, 2025", "Mar 4, 2025", "Mar 1, 2025", "Mar 2, 2025"}));
}

TEST(EggProductionTable, ADateRangeIsSentAndStartsAgainOnPageOne) {
  RecordsApp t;
  std::vector<json> records;
  for (int i = 0; i < 30; ++i) records.push_back(day(i + 1, "2025-03-01T00:00:00", 10));
  servePages(t, records);
  t.open("/farms/5/egg-production/table");
  t.waitFor("Page 1 of 2");
  // Moving to page 2 first is what makes the return to page 1 visible once the range is saved.
  t.tester.tap(byText("Next"));
  t.waitFor("Page 2 of 2");
  t.tester.tap(byTooltip("Filter by date range"));
  t.tester.pumpUntilSettled();
  t.tester.pickRange(byKind(engine::PrimitiveKind::DatePicker), {{2023, 10, 1}, {2023, 10, 31}});
  t.tester.tap(byText("Save"));
  // Requests one and two were the pages opened above, so the filtered one is third, at index 2.
  t.waitForRequests("GET", kLogsPath, 3);
  const auto filtered = t.sent("GET", kLogsPath).at(2);
  EXPECT_EQ(filtered.queryParam("page"), "1");
  EXPECT_EQ(filtered.queryParam("start_date"), "2023-10-01T00:00:00.000");
  // Both ends go out as midnight without a zone, the end as the start of its day.
  EXPECT_EQ(filtered.queryParam("end_date"), "2023-10-31T00:00:00.000");
}

TEST(EggProductionTable, NarrowWindowsShowCardsThatOpenTheRecord) {
  RecordsApp t({500, 800});
  // Record 8 has no collected count, and its card is expected to read "Collected: 0".
  std::vector<json> records = {day(7, "2025-03-01T00:00:00", 10, 4, 2), day(8, "2025-03-02T00:00:00", std::nullopt)};
  servePages(t, records);
  // The tap leads to the page of record 7, which gets its own answer here.
  t.server.onJson("GET", kLogs + "/7", day(7, "2025-03-01T00:00:00", 10, 4, 2));
  t.groups(json::array());
  t.open("/farms/5/egg-production/table");
  t.waitFor("Collected: 10");
  t.tester.expectText("Sold: 4");
  t.tester.expectText("Broken: 2");
  t.tester.expectText("Collected: 0");
  t.tester.expectNoText("Total Collected");
  t.tester.expectNoText("Size XL");
  t.tester.tap(byText("Collected: 10"));
  // The path ends in the record's id, 7, not in its position in the list.
  t.tester.pumpUntil([&] { return t.router().location() == "/farms/5/egg-production/7"; });
}

TEST(EggProductionTable, AFailedLoadShowsItsViewWithRetry) {
  RecordsApp t;
  t.server.onJson("GET", kLogs, {{"detail", "boom"}}, 500);
  t.open("/farms/5/egg-production/table");
  t.waitFor("Failed to load records");
  // The server's own detail text must not reach the user.
  t.tester.expectNoText("boom");
  std::vector<json> records = {day(1, "2025-03-01T00:00:00", 10)};
  // The working answer has to be in place before the tap, since the retry sends the request again.
  servePages(t, records);
  t.tester.tap(byTextContaining("Try Again"));
  t.waitFor("Mar 1, 2025");
}

}  // namespace
}  // namespace hub::farm_records::testing
