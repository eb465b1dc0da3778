/*
 * Relates the feed used in a window to the eggs collected in it. The aggregate decides between two
 * modes: feed lots, whose totals come ready-made, or records, where usage rows and daily logs are
 * added up. Both fill the same per-day map, from which the chart series and the feed days are
 * derived, and the averages and per-egg ratios follow last because they divide the finished
 * totals. The checks then compare those ratios with fixed limits.
 */
#include "features/farm_analytics/data/feed_efficiency_analytics.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "features/farm_analytics/data/record_fields.h"
#include "platform/intl/number_format.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

using nlohmann::json;
using platform::DateTime;

namespace {

// Zero-padded so that it equals the keys of dailyKgByDate: 5 March 2024 becomes "2024-03-05". The
// text takes 10 characters, which fits the buffer with its terminator.
std::string isoDateKey(const DateTime& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
  return text;
}

// A money member: absent or no number 0; beyond the range, a bad answer.
DecimalAmount amountOf(const json& value) { return DecimalAmount::fromJsonOrZero(&value); }

// kg × a cost per kg, exact (the total is rounded only when shown).
DecimalAmount costOf(double kg, const json& costPerUnit) {
  // A quantity that cannot be turned into a decimal falls back to the default amount instead of
  // raising.
  return DecimalAmount::fromDouble(kg).value_or(DecimalAmount()) * amountOf(costPerUnit);
}

}  // namespace

FeedLotAggregate FeedLotAggregate::fromJson(const json& body) {
  FeedLotAggregate a;
  if (!body.is_object()) return a;
  a.totalLotKg = analytics::asDouble(fieldOf(body, "total_lot_kg"));
  a.lotCount = analytics::asInt(fieldOf(body, "lot_count"));
  a.totalPurchaseCost = amountOf(fieldOf(body, "total_purchase_cost_mwk"));
  if (const json& daily = fieldOf(body, "daily_kg_by_date"); daily.is_object())
    for (const auto& [day, kg] : daily.items()) a.dailyKgByDate[day] = analytics::asDouble(kg);
  // Null leaves the value unset, so the window's own egg total is used later. A 0 that was sent is
  // kept, and then no per-egg ratio is computed.
  if (const json& eggs = fieldOf(body, "eggs_cumulative_for_lot_ratio"); !eggs.is_null())
    a.eggsCumulativeForLotRatio = analytics::asInt(eggs);
  return a;
}

double FeedEfficiencyAnalytics::chartMaxY() const {
  double largest = 0;
  for (const auto& d : daily) largest = std::max(largest, d.kg);
  const double maxY = largest * 1.15;
  return maxY < 0.5 ? 2 : maxY;
}

FeedEfficiencyAnalytics computeFeedEfficiency(const DayWindow& window, const FeedLotAggregate& aggregate,
                                              const std::vector<json>& logs, const std::vector<json>& records) {
  FeedEfficiencyAnalytics m;
  for (const auto& log : logs) m.totalEggs += analytics::asInt(fieldOf(log, "eggs_collected"));
  m.logRows = static_cast<int>(logs.size());
  m.usesFeedLots = aggregate.usesFeedLots();

  std::vector<DateTime> days;
  for (DateTime day = window.first; day <= window.last; day = day.addDays(1)) days.push_back(day);
  m.days = static_cast<int>(days.size());

  std::map<CalendarDayKey, double> byDay;
  if (m.usesFeedLots) {
    // The totals are taken from the aggregate and not summed from its daily figures, so the
    // chart's days need not add up to totalKg. The usage records are not read in this mode.
    m.totalKg = aggregate.totalLotKg;
    m.totalCost = aggregate.totalPurchaseCost;
    m.sourceCount = static_cast<int>(aggregate.lotCount);
    for (const auto& day : days) {
      auto it = aggregate.dailyKgByDate.find(isoDateKey(day));
      byDay[calendarDayKey(day)] = it == aggregate.dailyKgByDate.end() ? 0 : it->second;
    }
  } else {
    for (const auto& record : records) {
      const double kg = analytics::asDouble(fieldOf(record, "quantity_used"));
      byDay[calendarDayKey(analytics::dateOnlyFromDynamic(fieldOf(record, "feed_date")))] += kg;
      m.totalCost += costOf(kg, fieldOf(record, "cost_per_unit"));
    }
    int logsWithFeed = 0;
    for (const auto& log : logs) {
      const double kg = analytics::asDouble(fieldOf(log, "feed_quantity"));
      // A log without feed is skipped before its feed date is read: it adds no cost and does not
      // count as a source, though its eggs are already in the total.
      if (kg <= 0) continue;
      byDay[calendarDayKey(analytics::dateOnlyFromDynamic(fieldOf(log, "log_date")))] += kg;
      m.totalCost += costOf(kg, fieldOf(log, "feed_cost_per_unit"));
      ++logsWithFeed;
    }
    // Summed after both sources are in the map. Days outside the window are included here, while
    // the chart series below leaves them out.
    for (const auto& [day, kg] : byDay) m.totalKg += kg;
    m.sourceCount = static_cast<int>(records.size()) + logsWithFeed;
  }
  for (const auto& day : days) {
    auto it = byDay.find(calendarDayKey(day));
    m.daily.push_back({day, it == byDay.end() ? 0 : it->second});
  }
  // Counts days in the map, not in the chart series, so the divisor of avgKgPerFeedDay covers the
  // same days as totalKg in records mode.
  for (const auto& [day, kg] : byDay)
    if (kg > 0) ++m.feedDays;

  m.ratioEggs = m.totalEggs;
  if (m.usesFeedLots && aggregate.eggsCumulativeForLotRatio) m.ratioEggs = *aggregate.eggsCumulativeForLotRatio;
  if (m.days >= 1) m.avgKgPerDay = m.totalKg / m.days;
  if (m.feedDays >= 1) m.avgKgPerFeedDay = m.totalKg / m.feedDays;
  // Below one egg both ratios stay unset, which avoids a zero divisor and lets the checks tell "no
  // ratio" from a ratio of 0. For 50 kg and 400 eggs, kgPerEgg is 0.125.
  if (m.ratioEggs >= 1) {
    m.kgPerEgg = m.totalKg / static_cast<double>(m.ratioEggs);
    m.costPerEgg = m.totalCost.toDouble() / static_cast<double>(m.ratioEggs);
  }
  return m;
}

std::vector<FeedCheck> feedChecks(const FeedEfficiencyAnalytics& m) {
  std::vector<FeedCheck> checks;
  // Tests the eggs logged in the window, not ratioEggs, so no rows appear without them even if the
  // aggregate supplied a count that gave ratios.
  if (m.totalEggs == 0) return checks;
  if (m.kgPerEgg && *m.kgPerEgg > 0.18)
    checks.push_back({"warning_amber", 0xFFE06800,
                      "High kg per egg (" + platform::formatFixed(*m.kgPerEgg, 3) +
                          "). Compare with breed standards and verify all groups are logging eggs."});
  if (m.costPerEgg && *m.costPerEgg > 0.15)
    checks.push_back({"payments", 0xFFF9A825, "Cost per egg is elevated\u2014review feed prices and spillage."});
  // Both ratios must be low for this row. Values in between give no row at all: 0.125 kg per egg
  // is neither above 0.18 nor within 0.12.
  if (m.kgPerEgg && *m.kgPerEgg <= 0.12 && (!m.costPerEgg || *m.costPerEgg <= 0.10))
    checks.push_back({"check_circle_outline", 0xFF00695C, "Feed use per egg looks efficient for this window."});
  return checks;
}

std::string feedChecksFooter(const FeedEfficiencyAnalytics& m) {
  // sourceCount means lots in one mode and feed rows in the other, so the label has to follow
  // usesFeedLots.
  return std::to_string(m.sourceCount) + (m.usesFeedLots ? " feed lot(s) \u00b7 " : " feed rows \u00b7 ") +
         std::to_string(m.logRows) + " daily log rows";
}

}  // namespace hub::farm_analytics
