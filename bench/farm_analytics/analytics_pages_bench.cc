// The on-device computations of the egg, feed and extended records pages for
// a busy farm: a 90-day window with 20 daily log rows a day (and one feed
// record a day), and the window kept out of 5,000 bird batches.

#include <benchmark/benchmark.h>

#include "features/farm_analytics/data/egg_production_analytics.h"
#include "features/farm_analytics/data/extended_records_analytics.h"
#include "features/farm_analytics/data/feed_efficiency_analytics.h"

namespace {

using nlohmann::json;
using platform::DateTime;
namespace fa = hub::farm_analytics;

// Times three analytics functions over rows that are built once per benchmark, before the timed
// loop, so only the computation and the release of its result are measured. Everything is dated
// from one shared window with a fixed end date, which gives the same input on any day the
// benchmarks run. The daily log rows feed both the egg and the feed benchmark.
const fa::DayWindow kWindow = fa::insightWindows(DateTime::local(2025, 6, 30, 10), 90).current;

std::vector<json> dailyLogs() {
  std::vector<json> logs;
  for (int day = 0; day < 90; ++day)
    for (int row = 0; row < 20; ++row)
      logs.push_back({{"log_date", kWindow.first.addDays(day).toIso8601()},
                      {"group_id", row},
                      {"eggs_collected", 80 + (day * row) % 30},
                      {"eggs_sold", 50},
                      {"eggs_stored", 10},
                      {"eggs_broken", 1},
                      {"feed_quantity", 10.5 + row % 3},
                      {"feed_cost_per_unit", 420}});
  return logs;
}

void EggNinetyDays(benchmark::State& state) {
  const auto logs = dailyLogs();
  for (auto _ : state) benchmark::DoNotOptimize(fa::computeEggProductionAnalytics(kWindow, logs));
}
BENCHMARK(EggNinetyDays)->Unit(benchmark::kMillisecond);

// Passes both the 1,800 log rows and the 90 feed records, with the second argument left empty.
void FeedRecordsModeNinetyDays(benchmark::State& state) {
  const auto logs = dailyLogs();
  std::vector<json> records;
  for (int day = 0; day < 90; ++day)
    records.push_back(
        {{"feed_date", kWindow.first.addDays(day).toIso8601()}, {"quantity_used", 25}, {"cost_per_unit", 450}});
  for (auto _ : state) benchmark::DoNotOptimize(fa::computeFeedEfficiency(kWindow, {}, logs, records));
}
BENCHMARK(FeedRecordsModeNinetyDays)->Unit(benchmark::kMillisecond);

void ExtendedFiveThousandBatches(benchmark::State& state) {
  std::vector<json> batches;
  for (int i = 0; i < 5000; ++i)
    batches.push_back({{"start_date", kWindow.last.addDays(-(i % 730)).toIso8601()},
                       {"initial_quantity", 500},
                       {"current_quantity", 480},
                       {"status", i % 3 ? "active" : "completed"}});
  for (auto _ : state)
    benchmark::DoNotOptimize(fa::summarizeExtendedRecords(fa::ExtendedFarmRecordsKind::birdBatch, kWindow, batches));
}
BENCHMARK(ExtendedFiveThousandBatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
