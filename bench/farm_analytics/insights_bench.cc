// The computation behind the daily records insights page for a busy farm:
// 90 days, 10 recording groups, 900 logs in each window.

#include <benchmark/benchmark.h>

#include "features/farm_analytics/data/daily_records_insights.h"

namespace {

using nlohmann::json;
using platform::DateTime;

// Times one insights computation over two adjoining inputs, a current and a previous window,
// filled by the same generator so that both carry identical figures and differ only in their
// dates. The logs refer to groups by ids 1 to 10, and the group list built later must use those
// same ids. Input is prepared before the timed loop.
std::vector<json> windowLogs(const hub::farm_analytics::DayWindow& window) {
  std::vector<json> logs;
  for (int day = 0; day < 90; ++day)
    for (int group = 1; group <= 10; ++group)
      logs.push_back({{"log_date", window.first.addDays(day).toIso8601()},
                      {"group_id", group},
                      {"eggs_collected", 80 + (day * group) % 30},
                      {"feed_quantity", 10.5 + group},
                      {"mortality_count", (day + group) % 17 == 0 ? 1 : 0},
                      {"eggs_sold", 50},
                      {"eggs_stored", 10},
                      {"eggs_broken", 1}});
  return logs;
}

void NinetyDaysTenGroups(benchmark::State& state) {
  const auto windows = hub::farm_analytics::insightWindows(DateTime::local(2025, 6, 30, 10), 90);
  const auto current = windowLogs(windows.current);
  const auto previous = windowLogs(windows.previous);
  std::vector<json> groups;
  for (int id = 1; id <= 10; ++id)
    groups.push_back(
        {{"id", id}, {"name", "House " + std::to_string(id)}, {"baseline_quantity", 100}, {"sort_order", id}});
  // The result lives inside the loop body, so its destruction is timed along with the computation.
  for (auto _ : state) {
    auto insights = hub::farm_analytics::computeDailyRecordsInsights(windows, current, previous, groups);
    benchmark::DoNotOptimize(insights);
  }
}
BENCHMARK(NinetyDaysTenGroups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
