/*
 * Turns the raw log and group objects of a farm into the figures and prompts of the insights page.
 * The main function first indexes the groups, then adds each current log to a group row and to its
 * calendar day, and spreads the days over the window. Totals, averages and best days are derived
 * from those day points, and the earlier window is reduced to a sum to compare with. The prompts
 * are made last because they read the finished figures through the optional-valued methods, which
 * return none where a division would have no usable divisor.
 */
#include "features/farm_analytics/data/daily_records_insights.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

using nlohmann::json;
using platform::DateTime;
using platform::formatFixed;

namespace {

// Counts come only from JSON numbers; a count sent as text is no count.
std::int64_t countOf(const json& object, const char* key) {
  // A missing key, a null and a text all give 0, so callers can add the result without checking.
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  return analytics::asInt(*it);
}

double feedOf(const json& object) {
  auto it = object.find("feed_quantity");
  if (it == object.end() || !it->is_number()) return 0;
  return analytics::asDouble(*it);
}

// None sends the log to the ungrouped row.
std::optional<std::int64_t> groupKeyOf(const json& log) {
  auto it = log.find("group_id");
  if (it == log.end() || !it->is_number()) return std::nullopt;
  return analytics::asInt(*it);
}

using DayKey = std::tuple<int, int, int>;
// Year, month, day order makes the map keys sort by date, and leaving out the time lets several
// logs of one day share an entry.
DayKey keyOf(const DateTime& day) { return {day.year(), day.month(), day.day()}; }

// The calendar day a log counts on, none when it has no "log_date".
std::optional<DayKey> logDay(const json& log) {
  auto it = log.find("log_date");
  if (it == log.end() || it->is_null()) return std::nullopt;
  return keyOf(analytics::dateOnlyFromDynamic(*it));
}

std::string whole(double value) { return formatFixed(value, 0); }

InsightAccent fixedAccent(std::uint32_t argb) { return {InsightAccent::Role::fixed, argb}; }

// The rules run in a fixed order and add to one list, so several prompts can appear together; only
// 1a/1b and 3a/3b exclude each other. The figures in the argument must be complete, group rows
// included.
std::vector<Insight> insightsFor(const DailyRecordsInsights& s) {
  std::vector<Insight> out;
  const std::string n = std::to_string(s.periodDays);
  if (auto change = s.changePercentage()) {
    // From 200 eggs to 220 is +10, which gives "up 10%"; a change of exactly 8 either way gives no
    // prompt.
    if (*change > 8) {
      out.push_back({"1a", "trending_up", fixedAccent(0xFF2E7D32), "Stronger than last period",
                     "Egg totals are up " + whole(*change) + "% vs the previous " + n +
                         "-day window\u2014keep tracking what changed (feed, weather, age)."});
    } else if (*change < -8) {
      // The sign is turned round because the sentence already says "down".
      out.push_back({"1b", "trending_down", fixedAccent(0xFFE64A19), "Below last period",
                     "Egg totals are down " + whole(-*change) +
                         "% vs the previous window. Rule out logging gaps, then review health and inputs."});
    }
  }
  // Short ranges are exempt. In a 14-day range 7 active days are 50% and prompt, 8 are about 57%
  // and do not.
  if (s.periodDays >= 14 && s.coveragePercentage() < 55) {
    out.push_back({"2", "calendar_month", fixedAccent(0xFFF9A825), "Logging coverage",
                   "Only about " + whole(s.coveragePercentage()) +
                       "% of days in this range have activity. Steadier logs make trends and decisions much clearer."});
  }
  auto first = s.firstWeekMean();
  auto last = s.lastWeekMean();
  // A first-week mean of 10 or less is too small a base for ratios. With a mean of 20, a last week
  // under 17 gives 3a and one over 22.4 gives 3b. In a 7-day range both means cover the same days,
  // so neither fires.
  if (first && last && *first > 10) {
    if (*last < 0.85 * *first) {
      out.push_back({"3a", "show_chart", fixedAccent(0xFFC62828), "Recent softness",
                     "Average daily eggs in the last week are noticeably below the first week of this "
                     "range\u2014investigate before it compounds."});
    } else if (*last > 1.12 * *first) {
      out.push_back(
          {"3b", "celebration_outlined", fixedAccent(0xFF00897B), "Recent lift",
           "Last week\u2019s daily average beats the start of this range\u2014note what you did differently."});
    }
  }
  // The egg check must stand before the dereference, as the rate is none without eggs. For
  // example, 4 deaths against 200 eggs are 20 per 1000 and prompt.
  if (s.totalMortality > 0 && s.totalEggs > 0 && *s.mortalityPer1000Eggs() > 15) {
    out.push_back({"4", "warning_amber", fixedAccent(0xFFC62828), "Mortality signal",
                   "Mortality relative to eggs is elevated for this window. Cross-check environment, disease "
                   "pressure, and culling records."});
  }
  if (s.totalEggs > 0 && s.totalFeedKg > 0) {
    out.push_back({"5",
                   "restaurant",
                   {InsightAccent::Role::primary, 0},
                   "Feed intensity",
                   "About " + formatFixed(*s.feedPerEgg(), 2) +
                       " kg feed per egg recorded (all groups summed). Use this as a baseline and watch the trend "
                       "over time."});
  }
  // A positive baseline guarantees the percentage has a value: 3 losses on a baseline of 100 are
  // 3%.
  if (s.totalBaseline > 0 && s.totalMortality > 0 && *s.lossesPerBaseline() >= 2) {
    out.push_back({"6", "pets", fixedAccent(0xFFC62828), "Losses vs baseline units",
                   "Recorded losses are about " + formatFixed(*s.lossesPerBaseline(), 1) +
                       "% of the combined baseline unit count on your groups. Check that baselines are up to date, "
                       "then review health and housing."});
  }
  std::vector<double> perUnit;
  // Requiring an id leaves out the ungrouped row, and requiring eggs keeps a group that logged
  // none from becoming the minimum.
  for (const auto& row : s.groupRows)
    if (row.id && row.eggs > 0 && row.baselineQuantity) perUnit.push_back(*row.outputPerUnit());
  if (perUnit.size() >= 2) {
    auto [low, high] = std::minmax_element(perUnit.begin(), perUnit.end());
    // Outputs of 10 and 14 per unit prompt, since 14 is above 13.5.
    if (*high > 1.35 * *low) {
      out.push_back({"7",
                     "compare_arrows",
                     {InsightAccent::Role::secondary, 0},
                     "Uneven output per unit",
                     "Egg totals per baseline unit differ a lot between groups. Review the weakest unit first "
                     "(density, feed access, or health)."});
    }
  }
  // The fallback appears only when no other rule fired, so the list is never empty.
  if (out.empty()) {
    out.push_back({"8",
                   "lightbulb_outline",
                   {InsightAccent::Role::outline, 0},
                   "Keep logging",
                   "As you add more consistent daily records, comparisons and alerts here will get sharper."});
  }
  return out;
}

}  // namespace

std::string DayWindow::startParameter() const {
  return DateTime::local(first.year(), first.month(), first.day()).toIso8601();
}

std::string DayWindow::endParameter() const {
  return DateTime::local(last.year(), last.month(), last.day(), 23, 59, 59).toIso8601();
}

// Both ends of a window are included, hence the days - 1 steps. For 7 days ending March 14 the
// current window is March 8 to 14 and the previous one March 1 to 7.
InsightWindows insightWindows(const DateTime& now, int days) {
  const DateTime today = DateTime::local(now.year(), now.month(), now.day());
  InsightWindows w;
  w.current = {today.addDays(-(days - 1)), today};
  w.previous.last = w.current.first.addDays(-1);
  w.previous.first = w.previous.last.addDays(-(days - 1));
  return w;
}

// A present baseline is at least 1, so testing for presence also rules out a division by zero.
std::optional<double> GroupPeriodRow::outputPerUnit() const {
  if (!baselineQuantity) return std::nullopt;
  return static_cast<double>(eggs) / static_cast<double>(*baselineQuantity);
}

std::optional<double> GroupPeriodRow::lossPercentage() const {
  if (!baselineQuantity) return std::nullopt;
  return static_cast<double>(mortality) / static_cast<double>(*baselineQuantity) * 100;
}

// Without eggs in the earlier window there is no base for a percentage, so the result is none
// rather than 0.
std::optional<double> DailyRecordsInsights::changePercentage() const {
  if (prevTotalEggs <= 0) return std::nullopt;
  return (totalEggs - prevTotalEggs) / prevTotalEggs * 100;
}

double DailyRecordsInsights::coveragePercentage() const {
  if (periodDays < 1) return 0;
  return static_cast<double>(activeDays) / periodDays * 100;
}

std::optional<double> DailyRecordsInsights::eggsPerBaselineUnit() const {
  if (totalBaseline <= 0) return std::nullopt;
  return totalEggs / static_cast<double>(totalBaseline);
}

// Divides by days with activity, unlike the weekly means, which count days without logs as 0.
std::optional<double> DailyRecordsInsights::averagePerActiveDay() const {
  if (activeDays < 1) return std::nullopt;
  return totalEggs / activeDays;
}

std::optional<double> DailyRecordsInsights::feedPerEgg() const {
  if (totalEggs <= 0) return std::nullopt;
  return totalFeedKg / totalEggs;
}

std::optional<double> DailyRecordsInsights::lossesPerBaseline() const {
  if (totalBaseline < 1) return std::nullopt;
  return static_cast<double>(totalMortality) / static_cast<double>(totalBaseline) * 100;
}

std::optional<double> DailyRecordsInsights::mortalityPer1000Eggs() const {
  if (totalEggs <= 0) return std::nullopt;
  return static_cast<double>(totalMortality) / totalEggs * 1000;
}

std::optional<double> DailyRecordsInsights::firstWeekMean() const {
  // Fewer than seven points give none; for the last week this check also keeps the unsigned size()
  // - 7 from wrapping round.
  if (dayPoints.size() < 7) return std::nullopt;
  double sum = 0;
  for (size_t i = 0; i < 7; ++i) sum += static_cast<double>(dayPoints[i].eggs);
  return sum / 7;
}

std::optional<double> DailyRecordsInsights::lastWeekMean() const {
  if (dayPoints.size() < 7) return std::nullopt;
  double sum = 0;
  for (size_t i = dayPoints.size() - 7; i < dayPoints.size(); ++i) sum += static_cast<double>(dayPoints[i].eggs);
  return sum / 7;
}

// The ungrouped row carries no id, so a list holding only that row gives false.
bool DailyRecordsInsights::hasRecordingGroupRows() const {
  return std::any_of(groupRows.begin(), groupRows.end(), [](const GroupPeriodRow& r) { return r.id.has_value(); });
}

DailyRecordsInsights computeDailyRecordsInsights(const InsightWindows& windows, const std::vector<json>& current,
                                                 const std::vector<json>& previous, const std::vector<json>& groups) {
  DailyRecordsInsights s;

  // Group rows, by id; a group without a usable id is left out.
  std::vector<GroupPeriodRow> rows;
  // Holds positions rather than pointers, because rows may reallocate while it grows. The
  // positions are valid only until the rows are sorted.
  std::map<std::int64_t, size_t> rowOfId;
  for (const auto& group : groups) {
    if (!group.is_object()) continue;
    const std::int64_t id = countOf(group, "id");
    // A missing or non-numeric id was read as 0 and is dropped here too.
    if (id < 1) continue;
    GroupPeriodRow row;
    row.id = id;
    if (auto it = group.find("baseline_quantity"); it != group.end() && it->is_number()) {
      const std::int64_t baseline = analytics::asInt(*it);
      // A baseline below 1 is treated as absent, which the per-unit divisions rely on.
      if (baseline >= 1) row.baselineQuantity = baseline;
    }
    auto name = group.find("name");
    row.name = (name == group.end() || name->is_null())
                   ? "Group"
                   : (name->is_string() ? name->get<std::string>() : platform::textAsReceived(*name));
    row.sortOrder = countOf(group, "sort_order");
    // With a repeated id the first row receives the logs; the later one stays in the list with
    // zero totals.
    if (!rowOfId.contains(id)) rowOfId[id] = rows.size();
    rows.push_back(std::move(row));
  }
  GroupPeriodRow ungrouped{.name = kUngroupedRowName, .sortOrder = kUngroupedSortOrder};

  std::map<DayKey, DayPoint> byDay;
  for (const auto& log : current) {
    // A log without a group, or with one not in the index, counts as ungrouped.
    GroupPeriodRow* row = &ungrouped;
    if (auto key = groupKeyOf(log)) {
      if (auto it = rowOfId.find(*key); it != rowOfId.end()) row = &rows[it->second];
    }
    // Group totals are added before the date is looked at, so an undated log counts for its group
    // but for no day.
    row->eggs += countOf(log, "eggs_collected");
    row->feedKg += feedOf(log);
    row->mortality += countOf(log, "mortality_count");

    auto day = logDay(log);
    if (!day) continue;
    // The first log of a day creates a zeroed entry and later ones add to it.
    DayPoint& agg = byDay[*day];
    agg.eggs += countOf(log, "eggs_collected");
    agg.feedKg += feedOf(log);
    agg.mortality += countOf(log, "mortality_count");
    agg.sold += countOf(log, "eggs_sold");
    agg.stored += countOf(log, "eggs_stored");
    agg.broken += countOf(log, "eggs_broken");
  }

  // Sorting has to wait until the logs are assigned, as it invalidates the stored positions. Being
  // stable, it keeps groups of equal order as received.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const GroupPeriodRow& a, const GroupPeriodRow& b) { return a.sortOrder < b.sortOrder; });
  for (const auto& row : rows)
    if (row.baselineQuantity) s.totalBaseline += *row.baselineQuantity;
  // Added after the sort, so it stands last whatever the sort orders are, and only if something
  // was recorded on it.
  if (ungrouped.eggs > 0 || ungrouped.feedKg > 0 || ungrouped.mortality > 0) rows.push_back(ungrouped);
  s.groupRows = std::move(rows);

  // One point per calendar day of the window.
  const int days = DateTime::daysBetween(windows.current.first, windows.current.last) + 1;
  s.periodDays = days;
  for (int i = 0; i < days; ++i) {
    const DateTime day = windows.current.first.addDays(i);
    DayPoint point;
    // Days without logs keep a zero point, and logs dated outside the window are never picked up.
    if (auto it = byDay.find(keyOf(day)); it != byDay.end()) point = it->second;
    // Set after the copy, because the summed entry has no day of its own filled in.
    point.day = day;
    s.dayPoints.push_back(point);
  }

  double window = 0;
  for (size_t i = 0; i < s.dayPoints.size(); ++i) {
    window += static_cast<double>(s.dayPoints[i].eggs);
    // Dropping the day that left the window keeps a running sum of at most seven days. Seven days
    // of 7 eggs and then one of 14 give 49 + 14 - 7 = 56, an average of 8. Early days divide by
    // the days so far.
    if (i >= 7) window -= static_cast<double>(s.dayPoints[i - 7].eggs);
    s.rolling7.push_back(window / static_cast<double>(std::min<size_t>(i + 1, 7)));
  }

  for (const auto& p : s.dayPoints) {
    s.totalEggs += static_cast<double>(p.eggs);
    s.totalFeedKg += p.feedKg;
    s.totalMortality += p.mortality;
    // Sales, storage or breakage alone do not make a day active.
    if (p.eggs > 0 || p.feedKg > 0 || p.mortality > 0) ++s.activeDays;
  }

  std::map<DayKey, std::int64_t> previousDays;
  for (const auto& log : previous) {
    auto day = logDay(log);
    if (!day) continue;
    previousDays[*day] += countOf(log, "eggs_collected");
  }
  for (const auto& [day, eggs] : previousDays) s.prevTotalEggs += static_cast<double>(eggs);
  // The mean is over distinct logged days, not the window length: logs of 10 and 20 on one day and
  // 30 on another give 60 / 2 = 30.
  if (!previousDays.empty()) s.prevDailyMean = s.prevTotalEggs / static_cast<double>(previousDays.size());

  // These point into the day list, which must not grow while they are in use.
  const DayPoint* best = nullptr;
  const DayPoint* lowest = nullptr;
  for (const auto& p : s.dayPoints) {
    // Days without eggs are skipped, so the lowest day is one that produced. The strict
    // comparisons let the earliest day win a tie.
    if (p.eggs < 1) continue;
    if (!best || p.eggs > best->eggs) best = &p;
    if (!lowest || p.eggs < lowest->eggs) lowest = &p;
  }
  // The first day with eggs sets both pointers, so one test covers both.
  if (best) {
    s.bestDayLabel = platform::formatDate(best->day, "MMMd");
    s.bestDayEggs = best->eggs;
    s.lowestDayLabel = platform::formatDate(lowest->day, "MMMd");
    s.lowestDayEggs = lowest->eggs;
  }

  s.insights = insightsFor(s);
  return s;
}

}  // namespace hub::farm_analytics
