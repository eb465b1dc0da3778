/*
 * Turns a farm's daily logs into a short list of findings by running fixed threshold rules over
 * the last 30 days. Logs are first cut to the window and grouped by day; the totals feed the
 * coverage, feed and mortality rules, and the daily egg counts feed the week comparison. Each rule
 * adds its own finding independently, and a reassuring one is added only if no rule fired.
 */
#include "core/ai/engines/insight_engine.h"

#include <algorithm>
#include <string>

#include "core/ai/engines/farm_analytics_math.h"
#include "platform/intl/number_format.h"

namespace hub::ai {

using platform::DateTime;
using platform::formatFixed;

namespace {
constexpr int kWindowDays = 30;
}

std::vector<FarmInsight> InsightEngine::generate(const std::vector<offline::LocalDailyFarmLog>& logs) const {
  if (logs.empty())
    return {{"no_data", "No cached logs",
             "Sync while online to download daily logs, then insights will appear offline.", InsightSeverity::info}};

  // The window follows the clock, so the same logs can give other findings on another day. Logs
  // that all fall outside it leave zero days, which shows up as a logging gap of 0%.
  const DateTime today = dateOnly(DateTime::now());
  const DateTime start = today.addDays(-kWindowDays);
  const auto window = logsOnDays(logs, start, today);
  const auto byDay = aggregateByDay(window);
  const auto days = static_cast<std::int64_t>(byDay.size());
  // Counts distinct days, so several logs on one day raise coverage once. 21 days give exactly 70
  // and pass; 20 days give 66.7 and are reported as 67%.
  const double coverage = static_cast<double>(days) * 100.0 / kWindowDays;
  std::int64_t totalEggs = 0, totalMortality = 0;
  double totalFeed = 0;
  for (const auto& log : window) {
    totalEggs += log.eggsCollected;
    totalFeed += log.feedQuantity;
    totalMortality += log.mortalityCount;
  }

  std::vector<FarmInsight> insights;
  if (coverage < 70)
    insights.push_back({"logging_gap", "Logging consistency",
                        "Only " + formatFixed(coverage, 0) + "% of days have log entries in the last " +
                            std::to_string(kWindowDays) + " days.",
                        InsightSeverity::warning});
  // The egg check prevents a division by zero, and the feed check skips farms that recorded no
  // feed. 18 kg over 100 eggs gives 0.18, above the 0.15 limit.
  if (totalEggs > 0 && totalFeed > 0) {
    const double ratio = totalFeed / static_cast<double>(totalEggs);
    if (ratio > 0.15)
      insights.push_back({"feed_efficiency", "Feed efficiency",
                          "Feed conversion ratio is " + formatFixed(ratio, 3) + " kg feed per egg — review feed usage.",
                          InsightSeverity::warning});
  }
  if (totalEggs > 0) {
    // Deaths are measured against eggs, not birds: 3 deaths with 120 eggs give 2.5% and a critical
    // finding, while exactly 2% gives none.
    const double share = static_cast<double>(totalMortality) * 100.0 / static_cast<double>(totalEggs);
    if (share > 2)
      insights.push_back({"mortality", "Mortality rate",
                          "Mortality is " + formatFixed(share, 1) + "% of eggs collected in this period.",
                          InsightSeverity::critical});
  }

  // The latest 7 logged dates against the 7 logged dates before them.
  if (byDay.size() >= 14) {
    std::vector<std::pair<DateTime, std::int64_t>> ascending;
    for (const auto& [day, totals] : byDay) ascending.emplace_back(day, totals.eggTotal);
    // Pairs compare by date first, so the newest days end up last, as the index ranges below
    // require.
    std::sort(ascending.begin(), ascending.end());
    const auto n = ascending.size();
    std::int64_t lastWeek = 0, priorWeek = 0;
    // With 20 logged days this sums indexes 13 to 19, and the next loop 6 to 12. The check for at
    // least 14 days keeps n - 14 from wrapping below zero, as the index is unsigned.
    for (std::size_t i = n - 7; i < n; ++i) lastWeek += ascending[i].second;
    for (std::size_t i = n - 14; i < n - 7; ++i) priorWeek += ascending[i].second;
    if (priorWeek > 0) {
      // 420 eggs after 500 give -16, reported as "down 16%". Changes strictly between -10 and 10
      // add nothing, and a prior week without eggs is skipped because it cannot be divided by.
      const double change = static_cast<double>(lastWeek - priorWeek) * 100.0 / static_cast<double>(priorWeek);
      const std::string counts =
          " vs the prior week (" + std::to_string(lastWeek) + " vs " + std::to_string(priorWeek) + " eggs).";
      if (change <= -10)
        insights.push_back({"egg_decline", "Egg production dip",
                            "Last 7 days down " + formatFixed(-change, 0) + "%" + counts, InsightSeverity::warning});
      else if (change >= 10)
        insights.push_back({"egg_lift", "Production improving",
                            "Last 7 days up " + formatFixed(change, 0) + "%" + counts, InsightSeverity::success});
    }
  }

  // An "egg_lift" finding also counts as an entry, so this one never appears beside another.
  if (insights.empty())
    insights.push_back({"stable", "Looking stable",
                        std::to_string(days) + " days logged · " + std::to_string(totalEggs) +
                            " eggs · no major alerts in the last " + std::to_string(kWindowDays) + " days.",
                        InsightSeverity::success});
  return insights;
}

}  // namespace hub::ai
