/*
 * Pins down the figures and insight rules that computeDailyRecordsInsights derives from a window's
 * daily logs, the logs of the window before it and the farm's groups. Small helpers build JSON log
 * rows dated inside a window, `compute` runs the calculation for windows ending on one fixed day,
 * and filters pull rule ids or a single insight out of the result. Limits are mostly tested from
 * both sides in tables of cases. The tests that depend on a time zone set it first and pass their
 * own windows straight to the calculation instead of using `compute`.
 */
#include "features/farm_analytics/data/daily_records_insights.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/time_zone_scope.h"

namespace hub::farm_analytics {
namespace {

using nlohmann::json;
using platform::DateTime;

// A mid-morning time rather than midnight, so the tests also show that windows snap to whole
// calendar days. A 7-day window from here runs from 24 to 30 June.
const DateTime kNow = DateTime::local(2025, 6, 30, 10, 15);

std::string isoDay(const DateTime& day) { return day.toIso8601().substr(0, 10); }

// Takes `fields` by value, so a caller's row stays as it was, and replaces any log_date already in
// it. The date is midnight without a zone, which is read as a local day.
json logOn(const DateTime& day, json fields) {
  fields["log_date"] = isoDay(day) + "T00:00:00";
  return fields;
}

// Keeps the order of the insights, so comparing the whole list checks order as well as the absence
// of other rules.
std::vector<std::string> rulesOf(const DailyRecordsInsights& s) {
  std::vector<std::string> rules;
  for (const auto& insight : s.insights) rules.push_back(insight.rule);
  return rules;
}

// The rules of one family ("1" gives 1a and 1b).
std::vector<std::string> family(const DailyRecordsInsights& s, char number) {
  std::vector<std::string> rules;
  for (const auto& insight : s.insights)
    if (insight.rule[0] == number) rules.push_back(insight.rule);
  return rules;
}

// The pointer leads into `s.insights`: it is valid while `s` lives unchanged, and a temporary must
// not be passed if the result is kept. Null means the rule did not fire.
const Insight* insight(const DailyRecordsInsights& s, const std::string& rule) {
  for (const auto& i : s.insights)
    if (i.rule == rule) return &i;
  return nullptr;
}

// `eggs` spread over the days of `first`..`first + count - 1`, as even as whole eggs allow.
void spread(std::vector<json>& logs, const DateTime& first, int count, int eggs) {
  for (int i = 0; i < count; ++i) {
    // The remainder goes to the earliest days, one egg each. 71 eggs over 7 days give 11 on the
    // first day and 10 on the other six, so the total is exact. With 0 eggs the rows are still
    // added, holding 0.
    const int share = eggs / count + (i < eggs % count ? 1 : 0);
    logs.push_back(logOn(first.addDays(i), {{"eggs_collected", share}}));
  }
}

// The windows always end on kNow's day, so rows for `current` and `previous` must be dated from
// insightWindows(kNow, days) with the same `days`.
DailyRecordsInsights compute(int days, const std::vector<json>& current, const std::vector<json>& previous = {},
                             const std::vector<json>& groups = {}) {
  return computeDailyRecordsInsights(insightWindows(kNow, days), current, previous, groups);
}

// With no data there is still one point per day, and the optional figures stay empty rather than
// becoming 0. The 7-day window is too short for the coverage rule 2 and falls back to rule 8,
// while 30 and 90 days report 0% coverage.
TEST(DailyRecordsInsights, NoLogsNoGroups) {
  for (int days : {7, 30, 90}) {
    SCOPED_TRACE(days);
    auto s = compute(days, {});
    ASSERT_EQ(s.dayPoints.size(), static_cast<size_t>(days));
    EXPECT_EQ(s.periodDays, days);
    EXPECT_EQ(s.rolling7, std::vector<double>(days, 0.0));
    EXPECT_EQ(s.totalEggs, 0);
    EXPECT_EQ(s.activeDays, 0);
    EXPECT_TRUE(s.groupRows.empty());
    EXPECT_FALSE(s.bestDayLabel);
    EXPECT_FALSE(s.lowestDayLabel);
    EXPECT_FALSE(s.changePercentage());
    EXPECT_EQ(rulesOf(s), std::vector<std::string>{days == 7 ? "8" : "2"});
  }
  auto s = compute(30, {});
  EXPECT_EQ(s.insights[0].body,
            "Only about 0% of days in this range have activity. Steadier logs make trends and decisions much clearer.");
  EXPECT_EQ(s.insights[0].accent, (InsightAccent{InsightAccent::Role::fixed, 0xFFF9A825}));
}

// Both ends of a window count, so 30 days ending on 30 June start 29 days earlier, on 1 June. The
// previous window has the same length and ends the day before: 2 to 31 May is again 30 days.
TEST(DailyRecordsInsights, WindowsAreCalendarDaysEndingToday) {
  auto w = insightWindows(kNow, 30);
  EXPECT_EQ(w.current.first, DateTime::local(2025, 6, 1));
  EXPECT_EQ(w.current.last, DateTime::local(2025, 6, 30));
  EXPECT_EQ(w.previous.last, DateTime::local(2025, 5, 31));
  EXPECT_EQ(w.previous.first, DateTime::local(2025, 5, 2));
  EXPECT_EQ(w.current.startParameter(), "2025-06-01T00:00:00.000");
  EXPECT_EQ(w.current.endParameter(), "2025-06-30T23:59:59.000");
}

// Across the spring change a day is 23 hours long: stepping by 24 hours would
// start the windows at 23:00 of the day before and count a day twice.
TEST(DailyRecordsInsights, DaylightSavingChangeKeepsEveryDayOnce) {
  // Must come before the first DateTime of the test, since local times are worked out in the zone
  // in force. The clocks change on 30 March 2025, which lies inside all three windows; the
  // shortest starts on 27 March.
  testsupport::TimeZoneScope berlin("Europe/Berlin");
  for (int days : {7, 30, 90}) {
    SCOPED_TRACE(days);
    const DateTime now = DateTime::local(2025, 4, 2, 8);
    auto w = insightWindows(now, days);
    EXPECT_EQ(w.current.first, DateTime::local(2025, 4, 2).addDays(-(days - 1)));
    EXPECT_EQ(w.current.first.hour(), 0);
    EXPECT_EQ(w.previous.first.hour(), 0);
    // The difference between first and last is one less than the number of days, hence the + 1.
    EXPECT_EQ(DateTime::daysBetween(w.previous.first, w.previous.last) + 1, days);
    // Exactly 1 means the windows touch: 0 would count a day in both, 2 would leave a day out of
    // both.
    EXPECT_EQ(DateTime::daysBetween(w.previous.last, w.current.first), 1);
    EXPECT_EQ(w.current.startParameter().substr(10), "T00:00:00.000");

    std::vector<json> logs;
    // One egg on each day turns the series into a counter: a day counted twice would show 2 and a
    // skipped one 0.
    for (int i = 0; i < days; ++i) logs.push_back(logOn(w.current.first.addDays(i), {{"eggs_collected", 1}}));
    auto s = computeDailyRecordsInsights(w, logs, {}, {});
    ASSERT_EQ(s.dayPoints.size(), static_cast<size_t>(days));
    for (int i = 0; i < days; ++i) {
      EXPECT_EQ(s.dayPoints[i].day.hour(), 0) << i;
      EXPECT_EQ(s.dayPoints[i].eggs, 1) << isoDay(s.dayPoints[i].day);
      if (i > 0) {
        EXPECT_EQ(DateTime::daysBetween(s.dayPoints[i - 1].day, s.dayPoints[i].day), 1);
      }
    }
    EXPECT_EQ(s.activeDays, days);
  }
}

// A change of 8% either way stays quiet and one of 9% fires: 108 against 100 gives nothing, 109
// gives 1a and 91 gives 1b. No eggs now against 120 before is a full drop of 100%, but 100 against
// 0 has nothing to divide by and gives no insight.
TEST(DailyRecordsInsights, ChangeAgainstThePreviousWindow) {
  const auto w = insightWindows(kNow, 7);
  struct Case {
    int now, before;
    std::vector<std::string> rules;
    std::string body;
  } cases[] = {
      {0,
       120,
       {"1b"},
       "Egg totals are down 100% vs the previous window. Rule out logging gaps, then review health and inputs."},
      {108, 100, {}, ""},
      {109,
       100,
       {"1a"},
       "Egg totals are up 9% vs the previous 7-day window\u2014keep tracking what changed (feed, weather, age)."},
      {92, 100, {}, ""},
      {91,
       100,
       {"1b"},
       "Egg totals are down 9% vs the previous window. Rule out logging gaps, then review health and inputs."},
      {100, 0, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.now) + " vs " + std::to_string(c.before));
    std::vector<json> current, previous;
    if (c.now > 0) current.push_back(logOn(kNow, {{"eggs_collected", c.now}}));
    previous.push_back(logOn(w.previous.first, {{"eggs_collected", c.before}}));
    auto s = compute(7, current, previous);
    // Looks at family 1 alone, because the same few logs may also set off rules this test is not
    // about.
    EXPECT_EQ(family(s, '1'), c.rules);
    if (!c.rules.empty()) {
      EXPECT_EQ(insight(s, c.rules[0])->body, c.body);
    }
  }
  // A previous window logged with 0 eggs gives no baseline and no mean.
  auto s = compute(7, {logOn(kNow, {{"eggs_collected", 5}})}, {logOn(w.previous.first, {{"eggs_collected", 0}})});
  EXPECT_FALSE(s.changePercentage());
  EXPECT_EQ(s.prevDailyMean, 0);
  // The mean counts distinct logged days, a day with 0 eggs included.
  s = compute(7, {},
              {logOn(w.previous.first, {{"eggs_collected", 30}}), logOn(w.previous.first, {{"eggs_collected", 10}}),
               logOn(w.previous.last, {{"eggs_collected", 0}}), json{{"eggs_collected", 99}}});
  // 30 and 10 fall on one day and 0 on another, so 40 eggs over 2 distinct days make a mean of 20.
  // The row with 99 eggs has no date and adds to neither figure.
  EXPECT_EQ(s.prevTotalEggs, 40);
  EXPECT_EQ(s.prevDailyMean, 20);
}

// The insight needs a share of active days below 55%. 16 of 30 (53.3%) and 49 of 90 (54.4%) fire,
// 17 of 30 (56.7%) does not, and 11 of 20 is exactly 55% and stays quiet. A 7-day window gives no
// insight even with no active day.
TEST(DailyRecordsInsights, LoggingCoverage) {
  struct Case {
    int days, active;
    std::string percent;  // empty: no insight
  } cases[] = {{30, 16, "53"}, {30, 17, ""}, {90, 49, "54"}, {90, 50, ""}, {20, 11, ""}, {20, 10, "50"}, {7, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + " of " + std::to_string(c.days));
    const auto w = insightWindows(kNow, c.days);
    std::vector<json> logs;
    // A single egg is enough to make a day active, so the number of rows equals the number of
    // active days.
    for (int i = 0; i < c.active; ++i) logs.push_back(logOn(w.current.first.addDays(i), {{"eggs_collected", 1}}));
    auto s = compute(c.days, logs);
    EXPECT_EQ(s.activeDays, c.active);
    if (c.percent.empty()) {
      EXPECT_TRUE(family(s, '2').empty());
    } else {
      ASSERT_EQ(family(s, '2'), std::vector<std::string>{"2"});
      EXPECT_EQ(insight(s, "2")->body, "Only about " + c.percent +
                                           "% of days in this range have activity. Steadier logs make trends and "
                                           "decisions much clearer.");
    }
  }
}

// Compares the daily means of the first and last 7 days; the limits themselves do not fire. 3a
// needs a first week above 10 eggs a day (70 eggs are exactly 10, 71 are more) and a drop of more
// than 15%: 140 to 119 is exactly 15%, 118 goes past it. 3b needs a rise of more than 12%: 175 to
// 196 is exactly 12%, 197 goes past it.
TEST(DailyRecordsInsights, FirstAndLastWeek) {
  struct Case {
    int firstWeek, lastWeek;
    std::vector<std::string> rules;
  } cases[] = {
      {70, 0, {}},    {71, 0, {"3a"}},    {140, 119, {}}, {140, 118, {"3a"}},
      {175, 196, {}}, {175, 197, {"3b"}}, {140, 140, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstWeek) + " then " + std::to_string(c.lastWeek));
    // Fourteen days make the two weeks adjoin without sharing a day, so each total lands in one
    // week alone.
    const auto w = insightWindows(kNow, 14);
    std::vector<json> logs;
    spread(logs, w.current.first, 7, c.firstWeek);
    spread(logs, w.current.first.addDays(7), 7, c.lastWeek);
    EXPECT_EQ(family(compute(14, logs), '3'), c.rules);
  }
  // Seven days are both the first and the last week.
  std::vector<json> logs;
  const auto w = insightWindows(kNow, 7);
  // 700 eggs on one day give a mean of 100, far above the level 3a asks for, so the silence comes
  // from the window's length and not from too few eggs.
  logs.push_back(logOn(w.current.first, {{"eggs_collected", 700}}));
  EXPECT_TRUE(family(compute(7, logs), '3').empty());
}

// Losses per 1,000 eggs must exceed 15 for rule 4, while rule 6 already fires at exactly 2% of the
// baseline: 2 of 100 does, 2 of 101 (1.98%) does not. Ratios per egg need eggs, so losses or feed
// without any leave just rule 8, which appears here when no other rule does.
TEST(DailyRecordsInsights, MortalityFeedAndLossRules) {
  struct Case {
    const char* name;
    int eggs, mortality;
    double feed;
    // The baseline cases use 1,000 eggs so that 2 losses are 2 per 1,000, well under rule 4's
    // limit, and rule 6 is tested by itself.
    int baseline;  // 0: no groups
    std::vector<std::string> rules;
  } cases[] = {
      {"15 per 1,000 eggs", 1000, 15, 0, 0, {"8"}},
      {"16 per 1,000 eggs", 1000, 16, 0, 0, {"4"}},
      {"losses without eggs", 0, 5, 0, 0, {"8"}},
      {"feed with eggs", 10, 0, 0.5, 0, {"5"}},
      {"feed without eggs", 0, 0, 3, 0, {"8"}},
      {"losses exactly 2% of baseline", 1000, 2, 0, 100, {"6"}},
      {"losses below 2% of baseline", 1000, 2, 0, 101, {"8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<json> groups;
    json log{{"eggs_collected", c.eggs}, {"mortality_count", c.mortality}, {"feed_quantity", c.feed}};
    if (c.baseline > 0) {
      groups.push_back({{"id", 1}, {"name", "House A"}, {"baseline_quantity", c.baseline}});
      log["group_id"] = 1;
    }
    auto s = compute(7, {logOn(kNow, log)}, {}, groups);
    EXPECT_EQ(rulesOf(s), c.rules);
  }
  auto s = compute(7, {logOn(kNow, {{"eggs_collected", 10}, {"feed_quantity", 0.5}})});
  EXPECT_EQ(s.insights[0].body,
            "About 0.05 kg feed per egg recorded (all groups summed). Use this as a baseline and watch the trend over "
            "time.");
  EXPECT_EQ(s.insights[0].accent.role, InsightAccent::Role::primary);
  s = compute(7, {logOn(kNow, {{"eggs_collected", 1000}, {"mortality_count", 2}, {"group_id", 1}})}, {},
              {{{"id", 1}, {"baseline_quantity", 100}}});
  EXPECT_EQ(insight(s, "6")->body,
            "Recorded losses are about 2.0% of the combined baseline unit count on your groups. Check that baselines "
            "are up to date, then review health and housing.");
}

// Compares eggs per baseline unit between groups. 300 and 200 eggs over 10 units each are 30
// against 20, a ratio of 1.5, which fires; 27 against 20 is exactly 1.35 and does not. At least
// two groups with a baseline are needed, so a group without one cannot serve as the low side.
TEST(DailyRecordsInsights, UnevenOutputPerUnit) {
  struct Case {
    const char* name;
    std::vector<json> groups;
    std::vector<json> logs;
    bool fires;
  } cases[] = {
      {"30 against 20 a unit",
       {{{"id", 1}, {"baseline_quantity", 10}}, {{"id", 2}, {"baseline_quantity", 10}}},
       {{{"group_id", 1}, {"eggs_collected", 300}}, {{"group_id", 2}, {"eggs_collected", 200}}},
       true},
      {"exactly 1.35 times",
       {{{"id", 1}, {"baseline_quantity", 10}}, {{"id", 2}, {"baseline_quantity", 10}}},
       {{{"group_id", 1}, {"eggs_collected", 270}}, {{"group_id", 2}, {"eggs_collected", 200}}},
       false},
      {"one group with a baseline",
       {{{"id", 1}, {"baseline_quantity", 10}}, {{"id", 2}}},
       {{{"group_id", 1}, {"eggs_collected", 300}}, {{"group_id", 2}, {"eggs_collected", 20}}},
       false},
      {"the ungrouped row never counts",
       {{{"id", 1}, {"baseline_quantity", 10}}},
       {{{"group_id", 1}, {"eggs_collected", 300}}, {{"eggs_collected", 20}}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<json> logs;
    // The case rows carry no date; without one they would count in the group rows but not in the
    // daily series.
    for (auto log : c.logs) logs.push_back(logOn(kNow, log));
    auto s = compute(7, logs, {}, c.groups);
    EXPECT_EQ(family(s, '7').size(), c.fires ? 1u : 0u);
  }
}

// Covers how loosely typed rows are read. Fractions of eggs are cut off (12.9 is 12), while
// numbers sent as text and null count as 0. An instant in UTC is moved to the local day: 22:30Z is
// 23:30 in Berlin in winter, still 5 March, which is index 4 of a window starting on 1 March.
TEST(DailyRecordsInsights, ReadingRules) {
  testsupport::TimeZoneScope berlin("Europe/Berlin");
  const DateTime now = DateTime::local(2025, 3, 7, 9);
  const auto w = insightWindows(now, 7);
  std::vector<json> logs = {
      {{"log_date", "2025-03-05T22:30:00Z"}, {"eggs_collected", 12.9}, {"feed_quantity", "5"}},
      {{"log_date", "2025-03-06"}, {"eggs_collected", "12"}, {"feed_quantity", 1.5}, {"mortality_count", nullptr}},
      {{"eggs_collected", 7}},                                       // no date: only its group row
      {{"log_date", "2025-02-01T00:00:00"}, {"eggs_collected", 3}},  // outside the window
  };
  auto s = computeDailyRecordsInsights(w, logs, {}, {});
  EXPECT_EQ(s.dayPoints[4].eggs, 12) << isoDay(s.dayPoints[4].day);  // 5 March
  EXPECT_EQ(s.dayPoints[4].feedKg, 0);
  EXPECT_EQ(s.dayPoints[5].eggs, 0);  // 6 March: a count sent as text is none
  EXPECT_EQ(s.dayPoints[5].feedKg, 1.5);
  EXPECT_EQ(s.totalEggs, 12);
  ASSERT_EQ(s.groupRows.size(), 1u);
  EXPECT_EQ(s.groupRows[0].name, "Whole farm / ungrouped");
  // Group rows take in every log handed over, dated or not: 12 + 0 + 7 + 3 = 22. The total of 12
  // above counts just the dated rows inside the window.
  EXPECT_EQ(s.groupRows[0].eggs, 22);

  std::vector<json> epoch = {{{"log_date", 1741132800}, {"eggs_collected", 1}}};
  // A log_date that is present but unreadable stops the whole calculation, in the current or the
  // previous logs, whereas a missing one is accepted.
  EXPECT_THROW(computeDailyRecordsInsights(w, epoch, {}, {}), std::invalid_argument);
  EXPECT_THROW(computeDailyRecordsInsights(w, {}, epoch, {}), std::invalid_argument);
  std::vector<json> text = {{{"log_date", "yesterday"}}};
  EXPECT_THROW(computeDailyRecordsInsights(w, text, {}, {}), std::invalid_argument);
}

// Groups need a non-zero numeric id, so the last three entries are dropped. The rest are sorted by
// sort_order, followed by the ungrouped row.
TEST(DailyRecordsInsights, GroupRows) {
  std::vector<json> groups = {
      {{"id", 3}, {"name", "Pen C"}, {"sort_order", 2}, {"baseline_quantity", 40.7}},
      {{"id", 1}, {"name", "Pen A"}, {"sort_order", 1}, {"baseline_quantity", 0}},
      {{"id", 2}, {"sort_order", 1}, {"baseline_quantity", 25}},
      {{"id", 0}, {"name", "No id"}},
      {{"id", "4"}, {"name", "Text id"}},
      json("not an object"),
  };
  std::vector<json> logs = {
      logOn(kNow, {{"group_id", 3}, {"eggs_collected", 10}, {"feed_quantity", 2.5}, {"mortality_count", 1}}),
      logOn(kNow, {{"group_id", nullptr}, {"eggs_collected", 1}}),
      logOn(kNow, {{"group_id", "3"}, {"eggs_collected", 2}}),
      logOn(kNow, {{"group_id", 99}, {"eggs_collected", 4}}),
      logOn(kNow, {{"group_id", 1.0}, {"eggs_collected", 5}}),
  };
  auto s = compute(7, logs, {}, groups);
  ASSERT_EQ(s.groupRows.size(), 4u);
  EXPECT_EQ(s.groupRows[0].name, "Pen A");
  // A baseline of 0 is treated as not set, which keeps it out of ratios per unit.
  EXPECT_FALSE(s.groupRows[0].baselineQuantity);
  // The id 1.0 in the log matches group 1, since whole-valued numbers compare as ids.
  EXPECT_EQ(s.groupRows[0].eggs, 5);
  EXPECT_EQ(s.groupRows[1].name, "Group");  // equal sort orders keep the back end's order
  EXPECT_EQ(s.groupRows[1].eggs, 0);
  EXPECT_EQ(s.groupRows[2].name, "Pen C");
  EXPECT_EQ(s.groupRows[2].baselineQuantity, 40);
  EXPECT_EQ(s.groupRows[2].feedKg, 2.5);
  EXPECT_EQ(s.groupRows[3].name, "Whole farm / ungrouped");
  EXPECT_FALSE(s.groupRows[3].id);
  // Logs with a null id, a text id or an id no group has end up here: 1 + 2 + 4 = 7.
  EXPECT_EQ(s.groupRows[3].eggs, 7);
  // 40 from Pen C, its fraction cut off, plus 25; Pen A adds nothing.
  EXPECT_EQ(s.totalBaseline, 65);
  EXPECT_TRUE(s.hasRecordingGroupRows());

  // Without ungrouped data the row is left out; without groups only it remains.
  s = compute(7, {logOn(kNow, {{"group_id", 2}, {"eggs_collected", 1}})}, {}, groups);
  // Groups without logs keep their rows; just the ungrouped one depends on data.
  EXPECT_EQ(s.groupRows.size(), 3u);
  s = compute(7, {logOn(kNow, {{"eggs_collected", 1}})});
  ASSERT_EQ(s.groupRows.size(), 1u);
  EXPECT_FALSE(s.hasRecordingGroupRows());
}

TEST(DailyRecordsInsights, DaySeriesBestAndLowestDay) {
  const auto w = insightWindows(kNow, 7);
  std::vector<json> logs;
  const int eggs[] = {0, 14, 7, 14, 0, 7, 21};
  for (int i = 0; i < 7; ++i)
    logs.push_back(logOn(w.current.first.addDays(i), {{"eggs_collected", eggs[i]}, {"eggs_sold", 1}}));
  // A second log for the last day, adding other fields, to show that rows of one date are merged.
  logs.push_back(logOn(w.current.first.addDays(6), {{"eggs_stored", 2}, {"eggs_broken", 1}}));
  auto s = compute(7, logs);
  EXPECT_EQ(s.dayPoints[6].eggs, 21);
  EXPECT_EQ(s.dayPoints[6].sold, 1);
  EXPECT_EQ(s.dayPoints[6].stored, 2);
  EXPECT_EQ(s.dayPoints[6].broken, 1);
  // Each value is the mean of the days so far, at most 7, with empty days included. The fourth is
  // (0 + 14 + 7 + 14) / 4 = 8.75 and the last 63 / 7 = 9.
  EXPECT_EQ(s.rolling7, (std::vector<double>{0, 7, 7, 8.75, 7, 7, 9}));
  EXPECT_EQ(s.bestDayLabel, "Jun 30");
  EXPECT_EQ(s.bestDayEggs, 21);
  // Days with 0 eggs are passed over, otherwise 24 June would be the lowest.
  EXPECT_EQ(s.lowestDayLabel, "Jun 26");  // the first of the two 7s
  EXPECT_EQ(s.lowestDayEggs, 7);
  EXPECT_EQ(s.activeDays, 5);  // sold eggs alone make no day active
  // 63 eggs over the 5 active days, not over all 7.
  EXPECT_DOUBLE_EQ(*s.averagePerActiveDay(), 12.6);

  // Ties go to the earlier day; a single producing day is both.
  s = compute(7, {logOn(w.current.first.addDays(2), {{"eggs_collected", 5}}),
                  logOn(w.current.first.addDays(4), {{"eggs_collected", 5}})});
  EXPECT_EQ(s.bestDayLabel, "Jun 26");
  EXPECT_EQ(s.lowestDayLabel, "Jun 26");
  s = compute(7, {logOn(kNow, {{"eggs_collected", 5}})});
  EXPECT_EQ(s.bestDayLabel, s.lowestDayLabel);
}

}  // namespace
}  // namespace hub::farm_analytics
