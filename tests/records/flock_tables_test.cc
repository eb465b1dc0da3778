// The bird batch, breeding record and incubator batch tables against the
// fake back end.
#include "tests/records/records_app.h"

#include <atomic>
#include <functional>

namespace hub::farm_records::testing {
namespace {

using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;

// The colour expected of a rate that has reached its threshold; kOrange is the one for a rate
// below it.
constexpr engine::Color kGreen = 0xFF2E7D32;
constexpr engine::Color kOrange = 0xFFFF7A00;

// One entry describes a page well enough for the shared paging and failure tests to run on it. The
// path serves twice: under kApi to register the fake answer, and under kFarmPath to look up the
// requests that were sent.
struct FlockTable {
  const char* location;  // "/farms/5/…"
  const char* path;      // under kApi
  // The index counts from 0 through the whole list and does not restart on a page, so index 20 is
  // the first record of page 2.
  std::function<json(int index)> row;
  // This text and cardOnly must each appear in one layout alone, because the tests also check that
  // they are gone in the other.
  const char* tableOnly;  // a column header
  const char* cardOnly;   // a line of every card
};

// The bird batches must stay first: tests further down take them as kTables[0]. The dates and
// ratios in the rows have to match the cardOnly text of the same entry, for example 2025-03-07 and
// "Start: Mar 7, 2025".
const FlockTable kTables[] = {
    {"/farms/5/bird-batches", "/bird-batches",
     [](int i) {
       return json{{"batch_number", "B-" + std::to_string(i)},
                   {"start_date", "2025-03-07T00:00:00"},
                   {"initial_quantity", 100},
                   {"current_quantity", 95},
                   {"status", "active"}};
     },
     "Survival %", "Start: Mar 7, 2025"},
    {"/farms/5/breeding-records", "/breeding-records",
     [](int i) {
       // The ratio of 0.1 is shown with two decimals, which is where the card line "Ratio: 0.10"
       // comes from.
       return json{{"record_date", "2025-03-07T00:00:00"},
                   {"male_count", i},
                   {"female_count", 10},
                   {"male_to_female_ratio", 0.1},
                   {"fertility_rate", 85}};
     },
     "M:F Ratio", "Ratio: 0.10"},
    {"/farms/5/incubator-batches", "/incubator-batches",
     [](int i) {
       return json{{"batch_id", "I-" + std::to_string(i)}, {"set_date", "2025-03-07"}, {"number_of_eggs", 100}};
     },
     "Hatch Rate %", "Set: Mar 7, 2025"},
};

// `total` records served 20 a page, made by `row`.
void serve(RecordsApp& app, const FlockTable& table, int total) {
  // The handler keeps a reference to the table entry, so the entry must outlive the app. The
  // entries of kTables do, being static.
  app.server.on("GET", kApi + table.path, [&table, total](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    json items = json::array();
    // With 21 records, page 2 runs from 20 up to min(21, 40) = 21 and holds one record. A page
    // past the end comes out empty.
    for (int i = (page - 1) * 20; i < std::min(total, page * 20); ++i) items.push_back(table.row(i));
    return Reply::json({{"items", items}, {"total", total}});
  });
}

// The text must carry a colour of its own, since the optional is read without a check. Taking a
// finder lets a caller pick one of several equal texts with at().
engine::Color colourOf(RecordsApp& app, const engine::Finder& text) {
  return *app.tester.primitive(text).props<engine::TextProps>().style.color;
}
engine::Color colourOf(RecordsApp& app, const std::string& text) { return colourOf(app, byText(text)); }

// 21 is the smallest total that needs a second page at 20 a page. A width of 600 still shows the
// table, and 599 shows the cards.
TEST(FlockTables, TwentyOneRecordsPageAndTheViewSwitchesAt600) {
  for (const auto& table : kTables) {
    SCOPED_TRACE(table.location);
    RecordsApp app({600, 900});
    serve(app, table, 21);
    app.go(table.location);
    app.waitFor("Page 1 of 2");
    app.tester.expectText(table.tableOnly);
    EXPECT_FALSE(app.tester.exists(byText(table.cardOnly)));
    EXPECT_FALSE(app.tester.isEnabled(byText("Previous")));
    app.tester.tap(byText("Next"));
    app.waitFor("Page 2 of 2");
    EXPECT_FALSE(app.tester.isEnabled(byText("Next")));
    const auto asked = app.sent("GET", kFarmPath + table.path);
    EXPECT_EQ(asked.back().queryParam("page"), "2");
    EXPECT_EQ(asked.back().queryParam("page_size"), "20");

    // The page is still on its second page here, so the single record left there supplies the card
    // line.
    app.tester.setWindowSize({599, 900});
    app.tester.pumpUntilSettled();
    app.tester.expectText(table.cardOnly);
    EXPECT_FALSE(app.tester.exists(byText(table.tableOnly)));
  }
}

TEST(FlockTables, AFailureShowsItsOwnMessageAndRetryLoadsTheSamePage) {
  for (const auto& table : kTables) {
    SCOPED_TRACE(table.location);
    RecordsApp app;
    // The server's own detail text is sent along to show that the page keeps it off the screen.
    app.server.onJson("GET", kApi + table.path, {{"detail", "Database is down"}}, 500);
    app.go(table.location);
    // The path is a plain C string, so it is wrapped in std::string to compare the characters and
    // not the pointers.
    app.waitFor(std::string(table.path) == "/breeding-records" ? "Failed to load records" : "Failed to load batches");
    EXPECT_FALSE(app.tester.exists(byTextContaining("Database is down")));
    // From here on the same path answers with records, so the retry can succeed.
    serve(app, table, 20);
    app.tester.tap(byText("Try Again"));
    app.waitFor(table.tableOnly);
    // Twenty records fit one page: no pager.
    EXPECT_FALSE(app.tester.exists(byTextContaining("Page ")));
    EXPECT_EQ(app.sent("GET", kFarmPath + table.path).back().queryParam("page"), "1");
  }
}

TEST(BirdBatchesTable, SurvivalIsGreenFromNinetyPercentUnrounded) {
  RecordsApp app;
  // The rates are 180 / 200 = 90, 179 / 200 = 89.5 and, with nothing to divide by, 0. The three
  // printed texts differ, so each can be found by its text alone.
  app.server.onJson(
      "GET", kApi + "/bird-batches",
      {{"items", json::array({{{"batch_number", "A"}, {"initial_quantity", 200}, {"current_quantity", 180}},
                              {{"batch_number", "B"}, {"initial_quantity", 200}, {"current_quantity", 179}},
                              {{"batch_number", "C"}, {"initial_quantity", 0}, {"status", "completed"}}})},
       {"total", 3}});
  app.go("/farms/5/bird-batches");
  app.waitFor("90.0%");
  EXPECT_EQ(colourOf(app, "90.0%"), kGreen);
  EXPECT_EQ(colourOf(app, "89.5%"), kOrange);
  EXPECT_EQ(colourOf(app, "0.0%"), kOrange);
  // A batch without a status reads "active"; a missing start date and bird type read "N/A".
  EXPECT_EQ(app.tester.count(byText("active")), 2);
  app.tester.expectText("completed");
  // Three rows lack both the start date and the bird type, which makes 3 × 2 = 6.
  EXPECT_EQ(app.tester.count(byText("N/A")), 6);
}

TEST(BirdBatchesTable, TheStatusFilterGoesBackToPageOne) {
  RecordsApp app;
  // 41 records fill pages of 20, 20 and 1. The fake answer ignores the status, so the filtered
  // list still has three pages.
  serve(app, kTables[0], 41);
  app.go("/farms/5/bird-batches");
  app.waitFor("Page 1 of 3");
  app.tester.tap(byText("Next"));
  app.waitFor("Page 2 of 3");
  app.tester.tap(byText("Next"));
  app.waitFor("Page 3 of 3");
  EXPECT_FALSE(app.tester.isEnabled(byText("Next")));
  // The filter is changed on page 3, so a return to page 1 can be seen on screen.
  app.tester.select(byTooltip("Filter by status"), "Completed");
  app.waitFor("Page 1 of 3");
  auto last = app.sent("GET", kFarmPath + "/bird-batches").back();
  EXPECT_EQ(last.queryParam("status"), "completed");
  EXPECT_EQ(last.queryParam("page"), "1");
  app.tester.select(byTooltip("Filter by status"), "All");
  // The pager already reads "Page 1 of 3" and would not show the reload, so requests are counted
  // instead: three pages, one for Completed and one for All make 5.
  app.tester.pumpUntil([&] { return app.sent("GET", kFarmPath + "/bird-batches").size() == 5; });
  // All leaves the status parameter out instead of sending an empty one.
  EXPECT_EQ(app.sent("GET", kFarmPath + "/bird-batches").back().queryParam("status"), std::nullopt);
}

// The order is forced: page 1 is asked again and held back, page 3 is asked and shown, and then
// the held answer is let go. It must not change what is on screen.
TEST(BirdBatchesTable, ALateAnswerForAnEarlierPageNeverReplacesThePageAskedLast) {
  RecordsApp app;
  // These flags are shared by the request handler and the test body, and being atomic they may be
  // used from different threads.
  std::atomic<bool> released{false};
  std::atomic<int> firstPages{0};
  std::atomic<bool> lateSent{false};
  app.server.on("GET", kApi + "/bird-batches", [&](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    json items = json::array();
    for (int i = (page - 1) * 20; i < std::min(41, page * 20); ++i) items.push_back(kTables[0].row(i));
    const json answer = {{"items", items}, {"total", 41}};
    Reply reply = Reply::json(answer);
    // Page 1 asked again answers only when the test says so.
    if (page == 1 && ++firstPages > 1) {
      reply.until([&] { return released.load(); });
      // The answer is captured by copy because the handler's local is gone by the time the reply
      // is released. lateSent records that the late answer was really made.
      reply.madeWhenReleased = [&lateSent, answer] {
        lateSent = true;
        return Reply::json(answer);
      };
    }
    return reply;
  });
  app.go("/farms/5/bird-batches");
  app.waitFor("Page 1 of 3");
  app.tester.tap(byText("Next"));
  app.waitFor("Page 2 of 3");
  app.tester.tap(byText("Previous"));
  // The third request must have reached the server before Next is pressed, or page 1 would not be
  // pending when page 3 is asked.
  app.waitForRequests("GET", kFarmPath + "/bird-batches", 3);
  // Page 2 stays on screen while page 1 loads, so Next asks for page 3.
  app.tester.expectText("B-20");
  app.tester.tap(byText("Next"));
  app.waitFor("Page 3 of 3");
  released = true;
  // Both waits are needed: the first until the late answer exists, the second until the page has
  // had the chance to act on it. Without them the checks below could pass too early.
  app.waitUntil([&] { return lateSent.load(); });
  app.settle();
  app.tester.expectText("Page 3 of 3");
  // Index 40 is the one record of page 3, while B-0 would come from the late page 1.
  app.tester.expectText("B-40");
  EXPECT_FALSE(app.tester.exists(byText("B-0")));
}

TEST(BreedingRecordsTable, TheSummaryPrintsTheShortestRoundTripMean) {
  RecordsApp app;
  app.server.onJson(
      "GET", kApi + "/breeding-records",
      {{"items",
        json::array(
            {{{"record_date", "2025-03-07"},
              {"male_count", 2},
              {"female_count", 20},
              {"fertility_rate", 100},
              {"male_to_female_ratio", 0.1}},
             {{"record_date", "2025-03-08"}, {"male_count", 3}, {"female_count", 30}, {"fertility_rate", 50}},
             {{"record_date", "2025-03-09"}, {"male_count", 1.9}, {"female_count", 10}, {"fertility_rate", 50}}})},
       {"total", 3}});
  app.go("/farms/5/breeding-records");
  app.waitFor("Avg Fertility Rate");
  app.tester.expectText("66.66666666666667%");
  app.tester.expectText("6 / 60");  // 1.9 males count as 1
  EXPECT_EQ(colourOf(app, "100.0%"), kGreen);
  // Two rows print "50.0%", so the first match is picked.
  EXPECT_EQ(colourOf(app, byText("50.0%").at(0)), kOrange);
  app.tester.expectText("Mar 7, 2025");
  app.tester.expectText("0.10");
  // Two rows come without a ratio and read "N/A" although both of their counts are known: the page
  // does not work the ratio out itself.
  EXPECT_EQ(app.tester.count(byText("N/A")), 2);
}

TEST(BreedingRecordsTable, FertilityIsColouredUnroundedAndAMissingRateCountsAsZero) {
  RecordsApp app;
  app.server.onJson(
      "GET", kApi + "/breeding-records",
      {{"items",
        json::array(
            {{{"record_date", "2025-03-07"}, {"male_count", 2}, {"female_count", 20}, {"fertility_rate", 79.96}},
             {{"record_date", "2025-03-08"}, {"male_count", 2}, {"female_count", 20}}})},
       {"total", 2}});
  app.go("/farms/5/breeding-records");
  app.waitFor("Avg Fertility Rate");
  EXPECT_EQ(colourOf(app, "80.0%"), kOrange);
  EXPECT_EQ(colourOf(app, "0.0%"), kOrange);
  // The missing rate stays in the mean as 0: (79.96 + 0) / 2 = 39.98.
  app.tester.expectText("39.98%");
  app.tester.setWindowSize({599, 900});
  app.tester.pumpUntilSettled();
  // The summary belongs to the wide layout and goes away with it.
  EXPECT_FALSE(app.tester.exists(byText("Avg Fertility Rate")));
  EXPECT_EQ(app.tester.count(byText("Ratio: N/A")), 2);
  // The card of the record without a rate has no fertility line, whereas the table printed "0.0%"
  // for it.
  EXPECT_EQ(app.tester.count(byTextContaining("Fertility: ")), 1);
  EXPECT_EQ(colourOf(app, "Fertility: 80.0%"), kOrange);
}

TEST(BreedingRecordsTable, ATotalThatIsNotAWholeNumberFailsTheLoad) {
  RecordsApp app;
  // The empty list is valid in itself, so the unreadable total is what makes the load fail; it is
  // not taken as 0.
  app.server.onJson("GET", kApi + "/breeding-records", {{"items", json::array()}, {"total", "many"}});
  app.go("/farms/5/breeding-records");
  app.waitFor("Failed to load records");
}

TEST(IncubatorBatchesTable, StatusFollowsTheHatchDateAndTheRateIsColouredUnrounded) {
  RecordsApp app;
  // The second batch has hatch figures but a null hatch date, which shows that figures alone do
  // not complete a batch. The third lacks the figures and the date key.
  app.server.onJson(
      "GET", kApi + "/incubator-batches",
      {{"items", json::array({{{"batch_id", "I-1"},
                               {"set_date", "2024-05-01"},
                               {"number_of_eggs", 100},
                               {"eggs_hatched", 80},
                               {"hatch_rate", 80},
                               {"actual_hatch_date", "2024-05-22"}},
                              {{"batch_id", "I-2"},
                               {"set_date", "2024-05-02"},
                               {"number_of_eggs", 50},
                               {"eggs_hatched", 0},
                               {"hatch_rate", 79.96},
                               {"actual_hatch_date", nullptr}},
                              {{"batch_id", nullptr}, {"set_date", "2024-05-03"}, {"number_of_eggs", 30}}})},
       {"total", 3}});
  app.go("/farms/5/incubator-batches");
  app.waitFor("Completed");
  EXPECT_EQ(app.tester.count(byText("In Progress")), 2);
  // Both rates print alike, so the matches are told apart by row order: first 80, then 79.96.
  EXPECT_EQ(colourOf(app, byText("80.0%").at(0)), kGreen);
  EXPECT_EQ(colourOf(app, byText("80.0%").at(1)), kOrange);
  EXPECT_EQ(colourOf(app, "0.0%"), kOrange);
  app.tester.expectText("May 1, 2024");
  app.tester.expectText("N/A");

  app.tester.setWindowSize({599, 900});
  app.tester.pumpUntilSettled();
  // Hatched shows for 80 and for 0, not for a batch without the figure; the rate only above 0.
  EXPECT_EQ(app.tester.count(byTextContaining("Hatched: ")), 2);
  app.tester.expectText("Hatched: 0");
  EXPECT_EQ(app.tester.count(byTextContaining("Hatch Rate: ")), 2);
  // The cards keep the order of the rows, so the same two positions are checked again.
  EXPECT_EQ(colourOf(app, byText("Hatch Rate: 80.0%").at(0)), kGreen);
  EXPECT_EQ(colourOf(app, byText("Hatch Rate: 80.0%").at(1)), kOrange);
}

}  // namespace
}  // namespace hub::farm_records::testing
