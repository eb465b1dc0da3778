/*
 * Feeds hand-built daily logs to the forecast, briefing and question engines and checks their
 * numbers and exact wording. One fixture, under three names, collects the rows; each engine is
 * made afresh for a call and is handed the rows, the briefing also a farm name and insights. Row
 * dates are counted back from the fixture's clock, which the engines follow too, so a test that
 * moves the clock has to do so before it adds rows.
 */
#include "ai_cache_fixture.h"
#include "core/ai/engines/ask_farm_engine.h"
#include "core/ai/engines/briefing_engine.h"
#include "core/ai/engines/forecast_engine.h"
#include "tests/support/time_zone_scope.h"

namespace hub::ai::testing {
namespace {

class EngineTest : public AiCacheTest {
 protected:
  std::vector<offline::LocalDailyFarmLog> rows;
  // Builds the row in the server's JSON shape and converts it, so the tests use the same field
  // mapping as synced logs. The reference points into the vector and is good only until the next
  // add, which may move the rows.
  offline::LocalDailyFarmLog& add(int daysAgo, std::int64_t eggs, std::int64_t deaths = 0, double feedKg = 0) {
    rows.push_back(offline::LocalDailyFarmLog::fromApiRow(log(7, daysAgo, eggs, deaths, feedKg)));
    return rows.back();
  }
  // Adds one row a day, going back in time from `from` days ago: addDays(7, 7, 100) covers days 7
  // to 13.
  void addDays(int from, int count, std::int64_t eggs, double feedKg = 0) {
    for (int i = 0; i < count; ++i) add(from + i, eggs, 0, feedKg);
  }
};

using ForecastEngineTest = EngineTest;

// The upper bound comes before the lower one in the arguments. The size check leaves only this
// helper when it fails; it is there so that an empty forecast cannot pass the loop unchecked.
void expectPoints(const std::vector<ForecastPoint>& points, double expected, double high, double low) {
  ASSERT_EQ(points.size(), 14u);
  for (const auto& p : points) {
    EXPECT_DOUBLE_EQ(p.expected, expected);
    EXPECT_DOUBLE_EQ(p.optimistic, high);
    EXPECT_DOUBLE_EQ(p.pessimistic, low);
  }
}

TEST_F(ForecastEngineTest, WithoutLogsFourteenDaysOfZeroFromTomorrow) {
  auto result = ForecastEngine().forecast({});
  expectPoints(result.eggForecast, 0, 0, 0);
  expectPoints(result.feedForecast, 0, 0, 0);
  expectPoints(result.revenueForecast, 0, 0, 0);
  // Negative days back lie ahead: the first point is tomorrow and the last is 14 days from today,
  // so today itself is not forecast.
  EXPECT_EQ(result.eggForecast.front().date, daysBack(-1));
  EXPECT_EQ(result.revenueForecast.back().date, daysBack(-14));
  auto json = result.toJson();
  EXPECT_EQ(json["egg_forecast"][0],
            (nlohmann::json{{"date", "2026-03-11"}, {"expected", 0.0}, {"optimistic", 0.0}, {"pessimistic", 0.0}}));
  EXPECT_EQ(json["feed_forecast"].size(), 14u);
  EXPECT_EQ(json["confidence"], "low");
  EXPECT_EQ(json["data_points"], 0);
  EXPECT_EQ(json["avg_egg_price_mwk"], 0.0);
  EXPECT_EQ(json["price_source"], "none");
}

TEST_F(ForecastEngineTest, ASteadyFlockProjectsItsOwnLevel) {
  addDays(0, 61, 100, 12.5);  // today back to 60 days ago
  add(61, 5000, 0, 90);       // before the history
  add(-1, 5000, 0, 90);       // tomorrow
  auto result = ForecastEngine().forecast(rows);
  expectPoints(result.eggForecast, 100.0, 100.0, 100.0);
  expectPoints(result.feedForecast, 12.5, 12.5, 12.5);
  expectPoints(result.revenueForecast, 0, 0, 0);
  // Of the 63 rows the 61 from today to 60 days ago count, both ends included. The 5000-egg rows
  // just outside would show in the count as well as in the level.
  EXPECT_EQ(result.dataPoints, 61);
  EXPECT_EQ(result.confidence, "high");

  // History older than three weeks counts for the data points only.
  rows.clear();
  addDays(0, 21, 100, 12.5);
  // These rows lie 30 to 49 days back, inside the 60-day history: they raise the data points to 21
  // + 20 = 41 but must not pull the level from 100 towards 900.
  addDays(30, 20, 900, 50);
  auto older = ForecastEngine().forecast(rows);
  expectPoints(older.eggForecast, 100.0, 100.0, 100.0);
  EXPECT_EQ(older.dataPoints, 41);
}

TEST_F(ForecastEngineTest, ConfidenceFollowsTheDaysWithEggs) {
  struct Case {
    int days;
    const char* confidence;
  };
  // The day counts sit on both sides of the two limits: medium starts at 7 days with eggs and high
  // at 21.
  for (const auto& c : {Case{6, "low"}, Case{7, "medium"}, Case{20, "medium"}, Case{21, "high"}}) {
    rows.clear();
    addDays(0, c.days, 10);
    add(0, 0);                  // a second row of a logged day
    // At most these reach 21 + 5 + 2 = 28 days back, well within the history, so it is their zero
    // eggs and not their age that leaves them out.
    addDays(c.days + 5, 3, 0);  // logged days without eggs do not count
    auto result = ForecastEngine().forecast(rows);
    EXPECT_EQ(result.dataPoints, c.days);
    EXPECT_EQ(result.confidence, c.confidence) << c.days;
  }
}

TEST_F(ForecastEngineTest, AFallingTrendStopsAtZero) {
  for (int back = 0; back < 21; ++back) add(back, 10 * back);  // 200 three weeks ago down to 0 today
  auto eggs = ForecastEngine().forecast(rows).eggForecast;
  // The latest row has no eggs, so a first point above zero shows that the projection starts from
  // a recent level and not from today's count. Falling by about 10 a day it passes zero within the
  // 14 days and is held there, while the optimistic bound stays above.
  EXPECT_GT(eggs.front().expected, 0);
  EXPECT_DOUBLE_EQ(eggs.back().expected, 0);
  EXPECT_DOUBLE_EQ(eggs.back().pessimistic, 0);
  EXPECT_GT(eggs.back().optimistic, 0);
}

TEST_F(ForecastEngineTest, ThePriceIsThePlainMeanOfTheWindowsSizePrices) {
  addDays(0, 21, 10);
  // The reference is used up before the next add. These extra rows have zero eggs, so the daily
  // level stays at 10.
  auto& first = add(1, 0);
  first.eggPriceSMwk = 50;
  first.eggPriceMMwk = 60;
  first.eggPriceXlMwk = 0;  // not a price
  add(2, 0).eggPriceLMwk = 70;
  add(61, 0).eggPriceSMwk = 1000;  // before the window
  auto result = ForecastEngine().forecast(rows);
  // All size prices go into one mean: (50 + 60 + 70) / 3 = 60. Averaging row by row would give (55
  // + 70) / 2 = 62.5, and counting the zero would give 45. Revenue is then 10 eggs * 60 = 600 a
  // day.
  EXPECT_DOUBLE_EQ(result.avgEggPriceMwk, 60.0);
  EXPECT_EQ(result.priceSource, "cached_logs");
  expectPoints(result.revenueForecast, 600.0, 600.0, 600.0);
}

using BriefingEngineTest = EngineTest;

// One insight of each severity. The briefing quotes the message, not the title, of a warning or
// critical one; a success adds no line.
const FarmInsight kGap{"logging_gap", "Logging consistency", "gap message", InsightSeverity::warning};
const FarmInsight kMortality{"mortality", "Mortality rate", "mortality message", InsightSeverity::critical};
const FarmInsight kStable{"stable", "Looking stable", "stable message", InsightSeverity::success};

TEST_F(BriefingEngineTest, BriefingTable) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::int64_t>> days;  // days ago, eggs
    std::vector<FarmInsight> insights;
    std::vector<std::string> lines;
  };
  // The week runs from yesterday to 7 days back. The streak line starts at three missed days: the
  // third case lacks days 5, 6 and 7 and gets it, the fourth lacks only 6 and 7 and does not. The
  // all-clear line appears when nothing else has given a line, so a success insight does not stop
  // it. Only the first two insights are looked at, and a success in first place does not hide a
  // warning in second.
  const Case cases[] = {
      {"every day of the week logged",
       {{1, 120}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 100}},
       {kStable},
       {"All clear from cached data — keep up daily logging."}},
      {"no logs",
       {},
       {},
       {"No log found for yesterday — consider logging today.",
        "7 days without logs in the last week — streak at risk."}},
      {"today does not count, 8 days back neither",
       {{0, 100}, {8, 100}, {1, 100}, {2, 100}, {3, 100}, {4, 100}},
       {},
       {"3 days without logs in the last week — streak at risk."}},
      {"zero eggs yesterday and 2 missed days",
       {{1, 0}, {2, 100}, {3, 100}, {4, 100}, {5, 100}},
       {},
       {"Yesterday's logs show zero eggs — confirm counts or check flock health."}},
      {"only the first two insights",
       {{1, 120}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 100}},
       {kGap, kMortality, kMortality},
       {"gap message", "mortality message"}},
      {"an urgent second insight after a stable one",
       {{1, 120}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 100}},
       {kStable, kGap},
       {"gap message"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rows.clear();
    for (auto [back, eggs] : c.days) add(back, eggs);
    auto result = BriefingEngine().generate("Hilltop", rows, c.insights);
    EXPECT_EQ(result.lines, c.lines);
  }
}

TEST_F(BriefingEngineTest, TheGreetingFollowsTheLocalHour) {
  struct Case {
    int hour, minute;
    const char* greeting;
  };
  // Each greeting is tried at its first and last minute; the changes come at 12:00 and 17:00.
  const Case cases[] = {{0, 0, "Good morning — Hilltop"},    {11, 59, "Good morning — Hilltop"},
                        {12, 0, "Good afternoon — Hilltop"}, {16, 59, "Good afternoon — Hilltop"},
                        {17, 0, "Good evening — Hilltop"},   {23, 59, "Good evening — Hilltop"}};
  for (const auto& c : cases) {
    setNow(DateTime::local(2026, 3, 10, c.hour, c.minute));
    EXPECT_EQ(BriefingEngine().generate("Hilltop", {}, {}).greeting, c.greeting) << c.hour << ":" << c.minute;
  }
}

using AskFarmEngineTest = EngineTest;

TEST_F(AskFarmEngineTest, EarlyAnswersHaveNoSources) {
  // With a row present, the answer to the blank question cannot come from an empty cache. Spaces
  // and tabs alone count as blank.
  add(0, 10);
  auto blank = AskFarmEngine().ask(rows, "  \t ");
  EXPECT_EQ(blank.answer, "Enter a question about your farm logs.");
  EXPECT_TRUE(blank.sources.empty());
  EXPECT_EQ(blank.disclaimer, "Computed from your device records, not a cloud LLM.");
  auto none = AskFarmEngine().ask({}, "how are my hens");
  EXPECT_EQ(none.answer, "No daily logs cached on this device. Sync while online, then try again.");
  EXPECT_TRUE(none.sources.empty());
}

TEST_F(AskFarmEngineTest, KeywordTable) {
  const std::string dip =
      "Egg production dipped: last 7 log-days average 80 vs prior week 100. Check feed, mortality, and notes in daily "
      "logs.";
  const std::string noTrend = "No strong downward trend in the last two weeks of cached logs.";
  const std::string summary = "Based on 3 recent log entries: total eggs 61, avg 20.3/entry, mortality events 0.";
  struct Case {
    std::vector<std::pair<int, std::int64_t>> days;
    const char* question;
    std::string answer;
  };
  // The last week averages (70 + 90) / 2 = 80 and the week before 100. The row 15 days back
  // belongs to neither; its 10 eggs would drag the earlier average down and hide the dip.
  const std::vector<std::pair<int, std::int64_t>> dipDays = {{0, 70}, {3, 90}, {8, 100}, {13, 100}, {15, 10}};
  // A fall from 100 to 90 is not enough to be called a dip, while the fall to 80 above is.
  const std::vector<std::pair<int, std::int64_t>> flatDays = {{0, 90}, {6, 90}, {7, 100}, {13, 100}};
  const std::vector<std::pair<int, std::int64_t>> threeRows = {{0, 10}, {1, 20}, {2, 31}};
  // The order in which the engine tests its keywords matters: a question about feed use that
  // dropped gets the egg trend, and feed advice comes only without such a word. Case and outer
  // spaces make no difference. "week" alone does not lead to the forecast, so the last question
  // falls through to the summary, with 61 / 3 = 20.3 eggs an entry.
  const Case cases[] = {
      {dipDays, "why are the eggs low", dip},
      {dipDays, "  Eggs dropped?", dip},
      {dipDays, "why did feed use drop", dip},
      {flatDays, "eggs dropped", noTrend},
      {{{0, 100}, {20, 5}}, "eggs dropped", noTrend},  // no prior week
      {threeRows, "feedback on my feed", "Review feed efficiency in AI Tools insights and feed records when online."},
      {threeRows, "any DEAD birds", "Total mortality in cached logs: 0 across 3 entries."},
      {threeRows, "mortality this month", "Total mortality in cached logs: 0 across 3 entries."},
      {threeRows, "next week plan", "Open Offline Forecast in AI Tools for a 14-day projection from cached data."},
      {threeRows, "how many eggs last week", summary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    rows.clear();
    for (auto [back, eggs] : c.days) add(back, eggs);
    auto result = AskFarmEngine().ask(rows, c.question);
    EXPECT_EQ(result.answer, c.answer);
    EXPECT_EQ(result.sources, std::vector<std::string>{"daily_farm_logs"});
  }
}

TEST_F(AskFarmEngineTest, OnlyTheNewestNinetyRowsCount) {
  // Rows go in oldest first, so taking the first ninety of the list would pick up the wrong ones.
  // Each of the 60 older rows has 100 eggs and 3 deaths, so even one of them would change both
  // answers.
  for (int back = 149; back >= 0; --back) add(back, back < 90 ? 1 : 100, back < 90 ? 0 : 3);
  EXPECT_EQ(AskFarmEngine().ask(rows, "status").answer,
            "Based on 90 recent log entries: total eggs 90, avg 1.0/entry, mortality events 0.");
  EXPECT_EQ(AskFarmEngine().ask(rows, "dead").answer, "Total mortality in cached logs: 0 across 90 entries.");
}

TEST_F(AskFarmEngineTest, AcrossTheSpringDstChangeTheLastWeekKeepsSevenDays) {
  // The zone has to be in force before the clock is set, because DateTime::local reads its fields
  // in the current zone.
  testsupport::TimeZoneScope zone("Europe/Berlin");
  // The first night after clocks went forward: 7 days of 24 hours back would
  // reach into 23 March and count a prior-week row as last week's.
  setNow(DateTime::local(2026, 3, 30, 0, 30));
  // Days 0 to 6 are 30 to 24 March and days 7 to 13 are 23 to 17 March. If the row of 23 March
  // slipped into the last week, the average would be (7 * 80 + 100) / 8 = 82.5 and the text would
  // no longer say 80.
  addDays(0, 7, 80);
  addDays(7, 7, 100);
  EXPECT_EQ(AskFarmEngine().ask(rows, "eggs dropped").answer,
            "Egg production dipped: last 7 log-days average 80 vs prior week 100. Check feed, mortality, and notes in "
            "daily logs.");
}

}  // namespace
}  // namespace hub::ai::testing
