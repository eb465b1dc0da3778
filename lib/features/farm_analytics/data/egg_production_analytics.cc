/*
 * Turns raw daily log rows into the model behind the egg production page. Rows are first folded
 * into a map keyed by calendar day; egg totals, day counts and the chart series are then read from
 * that map. The finished series goes through splitHalfTrend, and the stored trend and breakage
 * ratio later decide which rows eggChecks gives. The ratio methods work from the stored totals, so
 * they mean something once computeEggProductionAnalytics has filled the model.
 */
#include "features/farm_analytics/data/egg_production_analytics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "features/farm_analytics/data/record_fields.h"
#include "platform/intl/number_format.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

using nlohmann::json;
using platform::DateTime;

namespace {

// Mean over the half-open range [from, to). The range must not be empty, as its length is the
// divisor; splitHalfTrend calls it with at least 6 entries split in two, so each half has 3 or
// more.
double meanEggs(const std::vector<DayCount>& series, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(series[i].eggs);
  return sum / static_cast<double>(to - from);
}

}  // namespace

double EggProductionAnalytics::averagePerCalendarDay() const {
  return days < 1 ? 0 : static_cast<double>(totalEggs) / days;
}

double EggProductionAnalytics::averagePerProducingDay() const {
  return producingDays < 1 ? 0 : static_cast<double>(totalEggs) / producingDays;
}

double EggProductionAnalytics::breakagePercentage() const {
  // Broken eggs are set against collected ones: 7 broken of 200 gives 3.5. With no eggs collected
  // the answer is 0, which avoids dividing by zero.
  return totalEggs < 1 ? 0 : static_cast<double>(eggsBroken) / static_cast<double>(totalEggs) * 100;
}

double EggProductionAnalytics::chartMaxY() const {
  std::int64_t largest = 0;
  for (const auto& d : daily) largest = std::max(largest, d.eggs);
  const double maxY = static_cast<double>(largest) * 1.15;
  return maxY < 1 ? 5 : maxY;
}

// Compares the mean of the later half with that of the earlier half, in percent. Six producing
// days of 10, 10, 10, 12, 12, 12 give means of 10 and 12, so +20. With an odd count the middle day
// falls in the second half: 7 days split into 3 and 4.
std::optional<double> splitHalfTrend(const std::vector<DayCount>& daily) {
  std::vector<DayCount> producing;
  for (const auto& d : daily)
    if (d.eggs > 0) producing.push_back(d);
  const std::vector<DayCount>* series = nullptr;
  if (producing.size() >= 6)
    series = &producing;
  else if (daily.size() >= 8)
    series = &daily;
  else
    return std::nullopt;
  const size_t n = series->size(), h = n / 2;
  const double first = meanEggs(*series, 0, h), second = meanEggs(*series, h, n);
  // The first mean is the divisor below. It can be zero when the every-day series is used, since
  // that one keeps days without eggs.
  if (first <= 0) return std::nullopt;
  return (second - first) / first * 100;
}

EggProductionAnalytics computeEggProductionAnalytics(const DayWindow& window, const std::vector<json>& rows) {
  EggProductionAnalytics m;
  std::map<CalendarDayKey, std::int64_t> byDay;
  for (const auto& row : rows) {
    const CalendarDayKey day = calendarDayKey(analytics::dateOnlyFromDynamic(fieldOf(row, "log_date")));
    // A new key starts at 0, so several groups logging the same date add up. A row with no eggs
    // still creates its date, which then counts in logDates but not in producingDays.
    byDay[day] += analytics::asInt(fieldOf(row, "eggs_collected"));
    m.eggsSold += analytics::asInt(fieldOf(row, "eggs_sold"));
    m.eggsStored += analytics::asInt(fieldOf(row, "eggs_stored"));
    m.eggsBroken += analytics::asInt(fieldOf(row, "eggs_broken"));
  }
  for (const auto& [day, eggs] : byDay) {
    m.totalEggs += eggs;
    if (eggs > 0) ++m.producingDays;
  }
  m.logDates = static_cast<int>(byDay.size());
  m.logRows = static_cast<int>(rows.size());
  // Walks the window and not the map, so days without a log become zeros and the chart has no
  // gaps. Rows dated outside the window stay in the totals but get no entry here.
  for (DateTime day = window.first; day <= window.last; day = day.addDays(1)) {
    auto it = byDay.find(calendarDayKey(day));
    m.daily.push_back({day, it == byDay.end() ? 0 : it->second});
  }
  m.days = static_cast<int>(m.daily.size());
  m.trendPct = splitHalfTrend(m.daily);
  return m;
}

// Changes of less than 4 percent either way are flat: 3.9 is flat, 4 is rising and -4 is falling.
TrendTone trendTone(double pct) {
  if (std::fabs(pct) < 4) return TrendTone::flat;
  return pct > 0 ? TrendTone::rising : TrendTone::falling;
}

std::string trendPillText(double pct) { return (pct >= 0 ? "+" : "") + platform::formatFixed(pct, 1) + "%"; }

std::vector<EggCheck> eggChecks(const EggProductionAnalytics& m) {
  std::vector<EggCheck> checks;
  const double breakage = m.breakagePercentage();
  if (breakage > 5)
    checks.push_back({"warning_amber", 0xFFE06800,
                      "Breakage is " + platform::formatFixed(breakage, 1) +
                          "% of collected eggs\u2014review handling and nest conditions."});
  if (m.trendPct && *m.trendPct < -10)
    checks.push_back({"trending_down", 0xFFC62828,
                      "Daily totals slip in the second half of this range\u2014rule out missed logs, then health and "
                      "inputs."});
  if (m.trendPct && *m.trendPct > 10)
    checks.push_back(
        {"trending_up", 0xFF00695C, "Daily totals rise in the second half of this range\u2014note what changed."});
  // The exact complement of the three conditions above, so the list has at least one row. Breakage
  // of exactly 5 and a trend of exactly 10 land here; change the limits together.
  if (breakage <= 5 && (!m.trendPct || std::fabs(*m.trendPct) <= 10))
    checks.push_back(
        {"check_circle_outline", std::nullopt, "No strong red flags in this window\u2014keep logging consistently."});
  return checks;
}

std::string eggChecksFooter(const EggProductionAnalytics& m) {
  return std::to_string(m.logRows) + " log rows \u00b7 " + std::to_string(m.logDates) + " distinct dates with data";
}

}  // namespace hub::farm_analytics
