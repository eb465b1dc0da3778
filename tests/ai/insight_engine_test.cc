/*
 * Feeds synthetic daily logs to the insight engine and compares type, wording, severity and order
 * of what comes back, then checks how the service picks one headline from several farms. The
 * engine cases build their logs in memory, while the service cases write rows through cache()
 * first and let the service read them from the database. Thresholds are tested in pairs, one case
 * just inside and one just outside. Insights keep the order in which the engine produces them, and
 * the service relies on that order.
 */
#include "core/ai/engines/insight_engine.h"

#include "ai_cache_fixture.h"
#include "core/ai/services/offline_insight_service.h"
#include "core/offline/local_database.h"

namespace hub::ai::testing {
namespace {

using InsightEngineTest = AiCacheTest;

// One log row, not necessarily one date: two entries may share daysAgo. A negative daysAgo lies in
// the future, so -1 is tomorrow.
struct Day {
  int daysAgo;
  std::int64_t eggs;
  std::int64_t deaths = 0;
  double feedKg = 0;
};

// `count` consecutive days ending `from` days ago, each with `eggs`.
std::vector<Day> days(int from, int count, std::int64_t eggs, double feedKg = 0) {
  // Counts backwards from `from`: days(31, 5, 10) covers 31 to 35 days ago. A count of 0 gives no
  // rows.
  std::vector<Day> out;
  for (int i = 0; i < count; ++i) out.push_back({from + i, eggs, 0, feedKg});
  return out;
}
// The left side is taken by value, so it can be extended and returned without changing the
// caller's list.
std::vector<Day> operator+(std::vector<Day> a, const std::vector<Day>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(InsightEngineTest, InsightTable) {
  struct Case {
    const char* name;
    // An extra row for day 0 with no eggs adds feed or deaths without changing the number of
    // logged dates or the egg total.
    std::vector<Day> rows;
    // Compared position by position, so the order counts as much as the content.
    std::vector<FarmInsight> expected;
  };
  // 20 of 30 days is 66.7%, written as 67%. One more date makes 70%, which no longer warns.
  const FarmInsight gap67{"logging_gap", "Logging consistency",
                          "Only 67% of days have log entries in the last 30 days.", InsightSeverity::warning};
  // Limits as traced by the cases: 45 kg for 300 eggs is 0.150 and passes, 46 kg is 0.153 and
  // warns. 6 deaths in 300 eggs is 2.0% and passes, 7 is 2.3% and is critical. 700 eggs after 630
  // is up 11%, and 630 after 700 is exactly -10%, which already counts as a dip. A prior week of 0
  // eggs gives no comparison, since there is nothing to divide by.
  const Case cases[] = {
      {"no logs",
       {},
       {{"no_data", "No cached logs", "Sync while online to download daily logs, then insights will appear offline.",
         InsightSeverity::info}}},
      {"21 logged dates: coverage 70",
       days(0, 21, 10),
       {{"stable", "Looking stable", "21 days logged · 210 eggs · no major alerts in the last 30 days.",
         InsightSeverity::success}}},
      {"20 logged dates", days(0, 20, 10), {gap67}},
      {"only rows outside the window",
       days(31, 5, 10) + days(-3, 1, 10),
       {{"logging_gap", "Logging consistency", "Only 0% of days have log entries in the last 30 days.",
         InsightSeverity::warning}}},
      {"a row dated tomorrow is out", days(0, 20, 10) + days(-1, 1, 10), {gap67}},
      {"a row 30 days back is in",
       days(0, 20, 10) + days(30, 1, 10),
       {{"stable", "Looking stable", "21 days logged · 210 eggs · no major alerts in the last 30 days.",
         InsightSeverity::success}}},
      {"300 eggs with 45 kg",
       days(0, 30, 10, 1.5),
       {{"stable", "Looking stable", "30 days logged · 300 eggs · no major alerts in the last 30 days.",
         InsightSeverity::success}}},
      {"300 eggs with 46 kg",
       days(0, 30, 10, 1.5) + std::vector<Day>{{0, 0, 0, 1.0}},
       {{"feed_efficiency", "Feed efficiency", "Feed conversion ratio is 0.153 kg feed per egg — review feed usage.",
         InsightSeverity::warning}}},
      {"6 deaths in 300 eggs",
       days(0, 30, 10) + std::vector<Day>{{0, 0, 6}},
       {{"stable", "Looking stable", "30 days logged · 300 eggs · no major alerts in the last 30 days.",
         InsightSeverity::success}}},
      {"7 deaths in 300 eggs",
       days(0, 30, 10) + std::vector<Day>{{0, 0, 7}},
       {{"mortality", "Mortality rate", "Mortality is 2.3% of eggs collected in this period.",
         InsightSeverity::critical}}},
      {"gap before mortality, never sorted",
       days(0, 10, 10) + std::vector<Day>{{0, 0, 7}},
       {{"logging_gap", "Logging consistency", "Only 33% of days have log entries in the last 30 days.",
         InsightSeverity::warning},
        {"mortality", "Mortality rate", "Mortality is 7.0% of eggs collected in this period.",
         InsightSeverity::critical}}},
      {"13 logged dates: no week comparison",
       days(0, 6, 500) + days(6, 7, 1),
       {{"logging_gap", "Logging consistency", "Only 43% of days have log entries in the last 30 days.",
         InsightSeverity::warning}}},
      {"630 then 700 eggs",
       days(0, 7, 100) + days(7, 14, 90),
       {{"egg_lift", "Production improving", "Last 7 days up 11% vs the prior week (700 vs 630 eggs).",
         InsightSeverity::success}}},
      {"exactly -10 %",
       days(0, 7, 90) + days(7, 7, 100) + days(14, 7, 90),
       {{"egg_decline", "Egg production dip", "Last 7 days down 10% vs the prior week (630 vs 700 eggs).",
         InsightSeverity::warning}}},
      // Dates without rows are skipped: the weeks are the latest logged dates.
      {"weeks of logged dates, not of the calendar",
       days(0, 7, 100) + days(10, 7, 50) + days(20, 7, 50),
       {{"egg_lift", "Production improving", "Last 7 days up 100% vs the prior week (700 vs 350 eggs).",
         InsightSeverity::success}}},
      {"a prior week of 0 eggs",
       days(0, 7, 100) + days(7, 7, 0) + days(14, 7, 10),
       {{"stable", "Looking stable", "21 days logged · 770 eggs · no major alerts in the last 30 days.",
         InsightSeverity::success}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes through the same row conversion as API data but never touches the database.
    std::vector<offline::LocalDailyFarmLog> logs;
    for (const auto& d : c.rows)
      logs.push_back(offline::LocalDailyFarmLog::fromApiRow(log(7, d.daysAgo, d.eggs, d.deaths, d.feedKg)));
    auto insights = InsightEngine().generate(logs);
    // Guards the indexing below. A mismatch ends the whole test, so later cases do not run.
    ASSERT_EQ(insights.size(), c.expected.size());
    for (std::size_t i = 0; i < insights.size(); ++i) EXPECT_EQ(insights[i], c.expected[i]) << insights[i].message;
  }
}

TEST(FarmInsightJson, CarriesTheSeverityByName) {
  FarmInsight insight{"mortality", "Mortality rate", "m", InsightSeverity::critical};
  EXPECT_EQ(insight.toJson(),
            (json{{"type", "mortality"}, {"title", "Mortality rate"}, {"message", "m"}, {"severity", "critical"}}));
  EXPECT_EQ(insightSeverityName(InsightSeverity::success), "success");
}

using OfflineInsightServiceTest = AiCacheTest;

// The service takes a list of optional ids; this wraps plain ones.
InsightFarmIds farmList(std::initializer_list<std::int64_t> ids) { return InsightFarmIds(ids.begin(), ids.end()); }

TEST_F(OfflineInsightServiceTest, TheFirstFarmWithLogsGivesItsFirstInsightThatIsNotInfo) {
  for (int day = 0; day < 10; ++day) cache(log(3, day, 10, day == 0 ? 7 : 0));  // gap and mortality
  // Farm 4 has a far worse mortality than farm 3, 210 deaths in 300 eggs, so it would be noticed
  // if the sixth place were ever looked at.
  for (int day = 0; day < 30; ++day) cache(log(4, day, 10, 7));
  // Day 89 is the last one the service reads. None of farm 5's logs fall in the engine's 30 days,
  // so it still yields the warning about 0% coverage.
  cache(log(5, 89, 10));
  cache(log(6, 90, 10));  // 90 days back: outside
  OfflineInsightService service;
  // Farms without an id take their place among the five.
  auto top = run(service.topInsightForFarms({std::nullopt, std::nullopt, 1, 3}));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->farmId, 3);
  // Farm 3 also has a critical mortality insight, but the first one that is not info wins, not the
  // most severe.
  EXPECT_EQ(top->insight.title, "Logging consistency");

  auto fifth = run(service.topInsightForFarms(farmList({1, 2, 6, 8, 5})));
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->farmId, 5);
  // Only the sixth of six farms has logs: not looked at.
  EXPECT_FALSE(run(service.topInsightForFarms(farmList({1, 2, 6, 8, 9, 4}))));
  EXPECT_FALSE(run(service.topInsightForFarms({})));
}

TEST(OfflineInsightServiceWithoutDatabase, AnswersNone) {
  testsupport::AppHarness app("farmer");
  // Makes sure the harness really started without a database, otherwise the empty answer would
  // prove nothing.
  ASSERT_FALSE(offline::LocalDatabase::databaseIfReady());
  EXPECT_FALSE(engine::runUntilComplete(OfflineInsightService().topInsightForFarms(farmList({1}))));
}

}  // namespace
}  // namespace hub::ai::testing
