/*
 * Turns raw daily logs into seven bars: each log is added to the bar of its day, then every sum is
 * scaled against the largest. The log window is wider than the chart, so older logs drop out at
 * the day match.
 */
#include "features/farm_detail/data/daily_egg_bars.h"

#include <algorithm>

#include "platform/json/json_values.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_detail {

DailyLogWindow analyticsLogWindow(const platform::DateTime& now) { return {now.addDays(-14), now}; }

std::vector<DailyEggBar> dailyEggBars(const std::vector<nlohmann::json>& logs, const platform::DateTime& now) {
  std::vector<DailyEggBar> bars;
  const platform::DateTime today = now.toLocal().startOfDay();
  for (int k = 0; k < 7; ++k) bars.push_back({.day = today.addDays(-k)});
  for (const auto& log : logs) {
    const nlohmann::json* date = platform::member(log, "log_date");
    if (!date) continue;
    platform::DateTime day;
    try {
      day = analytics::dateOnlyFromDynamic(*date);
    } catch (const std::invalid_argument&) {
      continue;
    }
    // Several logs of one day add up in the same bar.
    auto bar = std::find_if(bars.begin(), bars.end(), [&](const DailyEggBar& b) { return b.day.isSameDay(day); });
    if (bar == bars.end()) continue;
    const nlohmann::json* eggs = platform::member(log, "eggs_collected");
    bar->eggs += eggs ? analytics::asInt(*eggs) : 0;
  }
  // Starting at 1 keeps the division defined when no eggs were logged. With a largest sum of 200,
  // a day of 50 gets 4 + 72 * 0.25 = 22.
  std::int64_t scale = 1;
  for (const auto& bar : bars) scale = std::max(scale, bar.eggs);
  for (auto& bar : bars)
    bar.height =
        kEggBarMinHeight + kEggBarRange * std::min(1.0, static_cast<double>(bar.eggs) / static_cast<double>(scale));
  return bars;
}

}  // namespace hub::farm_detail
