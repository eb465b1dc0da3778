/*
 * Checks how cached daily logs are turned into a farm's context (name, recent logs, cache counts,
 * insights) and into the sums and scores used as health signals. The tests write rows through
 * cache() relative to the fixture's clock and then run the service or the loader on them. Windows
 * are counted in calendar days for the context, while the health signals compare against a moment
 * that keeps the time of day. Both read only the rows of the signed-in account.
 */
#include "core/ai/services/local_data_context_service.h"

#include <set>

#include "ai_cache_fixture.h"
#include "core/ai/engines/health_log_signals.h"
#include "features/farms/data/farm_local_repository.h"
#include "tests/support/time_zone_scope.h"

namespace hub::ai::testing {
namespace {

using LocalDataContextTest = AiCacheTest;

// Two rows with the same log date collapse into one entry, so this counts dates where size()
// counts rows.
std::set<std::int64_t> distinctDays(const std::vector<offline::LocalDailyFarmLog>& logs) {
  std::set<std::int64_t> days;
  for (const auto& l : logs) days.insert(l.logDate.millisecondsSinceEpoch());
  return days;
}

TEST_F(LocalDataContextTest, NinetyCalendarDaysOfLogsAndTheWholeCacheCounted) {
  // Days 0 to 119, well past the window, so a missing limit shows up in the row count.
  for (int day = 0; day < 120; ++day) cache(log(7, day, 100));
  cache(log(7, 3, 20));   // a recording group's row beside the whole-farm row
  cache(log(7, -1, 50));  // dated tomorrow
  cache(log(8, 0, 999));  // another farm
  auto context = run(LocalDataContextService().buildForFarm(7));
  EXPECT_EQ(context.farmName, "Farm #7");
  EXPECT_EQ(context.logs.size(), 91u);  // 90 days, one of them with two rows
  EXPECT_EQ(distinctDays(context.logs).size(), 90u);
  // Newest first. Tomorrow's row is cached but left out here, although it does count in
  // distinctLogDays.
  EXPECT_EQ(context.logs.front().logDate, daysBack(0));
  EXPECT_EQ(context.logs.back().logDate, daysBack(89));
  EXPECT_EQ(context.distinctLogDays, 121);  // all 120 days and tomorrow, the shared day once
  ASSERT_TRUE(context.lastCacheAt);
  EXPECT_EQ(context.lastCacheAt->millisecondsSinceEpoch(), now.millisecondsSinceEpoch());
  EXPECT_EQ(context.insights.front().type, "stable");
}

TEST_F(LocalDataContextTest, TheMostRecentlyUpdatedFarmRecordNamesTheFarm) {
  offline::FarmLocalRepository farms;
  offline::LocalFarm older, newer;
  older.serverId = newer.serverId = 7;
  older.name = "Old Hill";
  newer.name = "Hilltop";
  // Both records carry server id 7, so the id alone does not settle the name; the times 1'000 and
  // 2'000 do.
  run(farms.createLocalAt(older, 1'000));
  run(farms.createLocalAt(newer, 2'000));
  auto context = run(LocalDataContextService().buildForFarm(7));
  EXPECT_EQ(context.farmName, "Hilltop");
  // A farm record is not a cached log: the name is known, yet there is no cache time.
  EXPECT_FALSE(context.lastCacheAt);
  EXPECT_EQ(context.distinctLogDays, 0);
  ASSERT_EQ(context.insights.size(), 1u);
  EXPECT_EQ(context.insights[0].type, "no_data");
}

TEST(LocalDataContextWithoutDatabase, AnswersAnEmptyContextNotAnError) {
  // The harness is built directly, without the cache fixture, so no local database is open.
  testsupport::AppHarness app("farmer");
  auto context = engine::runUntilComplete(LocalDataContextService().buildForFarm(12));
  EXPECT_EQ(context.farmName, "Farm #12");
  EXPECT_TRUE(context.logs.empty());
  EXPECT_FALSE(context.lastCacheAt);
  ASSERT_EQ(context.insights.size(), 1u);
  EXPECT_EQ(context.insights[0].type, "no_data");
  EXPECT_EQ(engine::runUntilComplete(HealthLogSignalLoader().loadForFarm(12)).hasLogs, false);
}

TEST_F(LocalDataContextTest, AcrossTheSpringDstChangeTheWindowKeepsNinetyCalendarDays) {
  // Has to come before setNow and the log dates, which are local times and would otherwise be
  // worked out in another zone.
  testsupport::TimeZoneScope zone("Europe/Berlin");
  // The first night after clocks went forward on 29 March: 90 days of 24 hours
  // back would land before midnight and admit a 91st day.
  setNow(DateTime::local(2026, 3, 30, 0, 30));
  for (int day = 0; day < 100; ++day) cache(log(7, day, 100));
  auto context = run(LocalDataContextService().buildForFarm(7));
  EXPECT_EQ(context.logs.size(), 90u);
  // 31 December, 31 days of January, 28 of February and 30 of March make 90 days.
  EXPECT_EQ(context.logs.back().logDate, DateTime::local(2025, 12, 31));
}

TEST_F(LocalDataContextTest, AnotherAccountsCachedLogsAreNeverCounted) {
  for (int day = 0; day < 10; ++day) cache(log(7, day, 100, 5));
  // Moves all ten rows to user 2. The next row has to be cached after this, or it would change
  // owner too.
  app.sql("UPDATE daily_farm_logs SET owner_user_id = 2");
  cache(log(7, 0, 40));
  auto context = run(LocalDataContextService().buildForFarm(7));
  EXPECT_EQ(context.logs.size(), 1u);
  EXPECT_EQ(context.distinctLogDays, 1);
  auto health = run(HealthLogSignalLoader().loadForFarm(7));
  EXPECT_EQ(health.eggsLast7Days, 40);
  // The other account's rows hold 50 deaths, so even one of them leaking in would make this more
  // than 0.
  EXPECT_EQ(health.mortalityLast30Days, 0);
}

using HealthLogSignalTest = AiCacheTest;

TEST_F(HealthLogSignalTest, SignalTable) {
  struct Row {
    int daysAgo;
    std::int64_t eggs, deaths;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    // The complete set of signals: an empty one means that none may be raised.
    HealthLogSignals signals;
  };
  // A fall from 400 to 300 eggs is 25% and scores 0.3, while 1,000 to 300 is 70% and scores 0.7.
  // The mortality rate sets the deaths of 30 days against the eggs of the last 7: 7 against 300 is
  // 2.3% and raises the signal, 20 against 1,000 is 2.0% and does not.
  const Case cases[] = {
      {"nothing cached in 30 days", {{30, 100, 50}, {45, 10, 10}}, {}},
      {"8 deaths in 7 days of 20 in 30", {{0, 1000, 8}, {9, 1000, 0}, {20, 0, 12}}, {{"rising_mortality", 0.9}}},
      {"3 deaths in 7 days never rise", {{0, 1000, 3}, {9, 1000, 0}}, {}},
      {"300 eggs against 400", {{1, 300, 0}, {8, 400, 0}}, {{"egg_drop", 0.3}}},
      {"300 eggs against 1,000", {{1, 300, 0}, {8, 1000, 0}}, {{"egg_drop", 0.7}}},
      {"7 deaths in 30 days against 300 eggs", {{2, 300, 0}, {8, 300, 0}, {25, 0, 7}}, {{"high_mortality", 1.0}}},
      // A flock that dies and has stopped laying has no rate to compare, and
      // is the likeliest to be sick: the deaths alone raise the signal.
      {"deaths and no eggs in the last 7 days", {{20, 300, 0}, {25, 0, 7}}, {{"high_mortality", 1.0}}},
      {"no deaths and no eggs in the last 7 days", {{20, 300, 0}, {25, 0, 0}}, {}},
      // 7 days back at 09:30 falls before since7 (which keeps the time of day).
      {"exactly 7 days back is the prior week", {{0, 50, 0}, {7, 100, 0}}, {{"egg_drop", 0.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database and one farm, so rows left from the previous case would be
    // added to this one.
    app.sql("DELETE FROM daily_farm_logs");
    for (const auto& r : c.rows) cache(log(7, r.daysAgo, r.eggs, r.deaths));
    auto context = run(HealthLogSignalLoader().loadForFarm(7));
    EXPECT_EQ(context.toSignalScores(), c.signals);
  }
}

TEST_F(HealthLogSignalTest, TheContextSumsTheWeeksAndTheWindow) {
  cache(log(7, 30, 500, 9));  // exactly 30 days back: outside
  cache(log(7, 0, 100, 1));
  // Day 6 is the oldest in the last week at this hour, and day 13 falls in the week before it.
  cache(log(7, 6, 200, 1));
  cache(log(7, 13, 250, 2));
  cache(log(7, 20, 50, 3));
  auto c = run(HealthLogSignalLoader().loadForFarm(7));
  EXPECT_TRUE(c.hasLogs);
  EXPECT_EQ(c.eggsLast7Days, 300);
  EXPECT_EQ(c.mortalityLast7Days, 2);
  EXPECT_EQ(c.eggsPrior7Days, 250);
  // 1 + 1 + 2 + 3; the 9 deaths from 30 days back are not in it.
  EXPECT_EQ(c.mortalityLast30Days, 7);
  // 7 deaths over the 300 eggs of the last 7 days, not over the 600 of the whole window.
  EXPECT_NEAR(c.mortalityRatePct, 2.333, 1e-3);
  // From 250 to 300 eggs is a rise of 50, or 20% of the prior week.
  EXPECT_DOUBLE_EQ(c.eggChangePct, 20.0);
  EXPECT_FALSE(run(HealthLogSignalLoader().loadForFarm(99)).hasLogs);
}

}  // namespace
}  // namespace hub::ai::testing
