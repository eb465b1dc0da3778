// The on-device engines over 365 days × 4 cached rows of one farm (a
// whole-farm row and three recording groups a day), read from a real SQLite
// file: each engine on the rows, buildForFarm and the health log load on the
// store, and the chip's load over five farms of which only the fifth has
// logs (its worst case). Reports the times; asserts nothing.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "bench/offline/fresh_local_database.h"
#include "core/ai/engines/ask_farm_engine.h"
#include "core/ai/engines/briefing_engine.h"
#include "core/ai/engines/forecast_engine.h"
#include "core/ai/engines/health_log_signals.h"
#include "core/ai/engines/insight_engine.h"
#include "core/ai/services/local_data_context_service.h"
#include "core/ai/services/offline_insight_service.h"
#include "engine/async/main_loop.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"

namespace {

using platform::DateTime;
using Logs = std::vector<hub::offline::LocalDailyFarmLog>;

// The only farm that gets rows. The chip benchmark relies on this when it lists farms without
// logs.
constexpr std::int64_t kFarm = 1;
// Together 365 × 4 = 1,460 rows, the number checked after the read.
constexpr int kDays = 365, kRowsPerDay = 4;

// Opens the file and caches the year once for the whole program.
const Logs& cachedYear() {
  // Runs on the first call, whichever benchmark makes it, so a filtered run still finds its data.
  // Later calls return the same rows.
  static const Logs logs = [] {
    bench::openFreshLocalDatabase("ai-engines-bench");
    const DateTime today = DateTime::now().startOfDay();
    std::vector<nlohmann::json> records;
    std::int64_t id = 1;
    for (int day = 0; day < kDays; ++day)
      for (int group = 0; group < kRowsPerDay; ++group) {
        // Day 0 is today and higher days go back in time; the first ten characters of the ISO text
        // are the date alone. The figures vary by a fixed pattern: day 1 of group 2 has 200 + (7 +
        // 26) % 60 = 233 eggs, and a death falls where day + group divides by 9, as on day 7 of
        // group 2.
        nlohmann::json r = {{"id", id++},
                            {"farm_id", kFarm},
                            {"log_date", today.addDays(-day).toIso8601().substr(0, 10)},
                            {"eggs_collected", 200 + (day * 7 + group * 13) % 60},
                            {"eggs_sold", 150},
                            {"feed_quantity", 20.5 + group},
                            {"mortality_count", (day + group) % 9 == 0 ? 1 : 0},
                            {"egg_price_m_mwk", 180.0}};
        // Group 0 is left without an id, which makes it the whole-farm row; 1 to 3 are the
        // recording groups.
        if (group > 0) r["group_id"] = group;
        records.push_back(std::move(r));
      }
    // The write has to be complete before the read below, so each task is run to its end here.
    engine::runUntilComplete(hub::offline::DailyFarmLogLocalRepository().upsertBatch(std::move(records)));
    auto rows = engine::runUntilComplete(hub::offline::DailyFarmLogLocalRepository().getByFarm(kFarm));
    // A short year would make the engines look fast, so the program stops instead of timing it.
    if (rows.size() != static_cast<std::size_t>(kDays * kRowsPerDay)) throw std::runtime_error("rows missing");
    return rows;
  }();
  return logs;
}

void BM_InsightEngine(benchmark::State& state) {
  const auto& logs = cachedYear();
  for (auto _ : state) benchmark::DoNotOptimize(hub::ai::InsightEngine().generate(logs));
}

void BM_ForecastEngine(benchmark::State& state) {
  const auto& logs = cachedYear();
  for (auto _ : state) benchmark::DoNotOptimize(hub::ai::ForecastEngine().forecast(logs));
}

void BM_BriefingEngine(benchmark::State& state) {
  const auto& logs = cachedYear();
  // Worked out before the loop, so the briefing's time does not include the insight engine's.
  const auto insights = hub::ai::InsightEngine().generate(logs);
  for (auto _ : state) benchmark::DoNotOptimize(hub::ai::BriefingEngine().generate("Hilltop", logs, insights));
}

void BM_AskFarmEngineDipCheck(benchmark::State& state) {
  const auto& logs = cachedYear();
  for (auto _ : state) benchmark::DoNotOptimize(hub::ai::AskFarmEngine().ask(logs, "why did the eggs drop"));
}

void BM_HealthLogSignals(benchmark::State& state) {
  // Called for its effect, not its result: it opens the database and fills it, which the loader
  // below reads.
  cachedYear();
  for (auto _ : state) {
    // The database read and the scoring after it are timed together.
    auto context = engine::runUntilComplete(hub::ai::HealthLogSignalLoader().loadForFarm(kFarm));
    benchmark::DoNotOptimize(context.toSignalScores());
  }
}

void BM_BuildForFarm(benchmark::State& state) {
  cachedYear();
  hub::ai::LocalDataContextService service;
  for (auto _ : state) benchmark::DoNotOptimize(engine::runUntilComplete(service.buildForFarm(kFarm)));
}

void BM_ChipLoadOverFiveFarms(benchmark::State& state) {
  cachedYear();
  hub::ai::OfflineInsightService service;
  // Farm 1 comes last, so the four farms without rows are looked at before a headline can be
  // found.
  const hub::ai::InsightFarmIds farms = {11, 12, 13, 14, 1};
  for (auto _ : state) {
    auto top = engine::runUntilComplete(service.topInsightForFarms(farms));
    // Also checks which farm the headline is about. The empty case is tested first, as top is
    // dereferenced after it.
    if (!top || top->farmId != kFarm) state.SkipWithError("no headline");
  }
}

// Benchmarks run in the order they are registered. Those given rows in memory report microseconds,
// those that read the store milliseconds.
BENCHMARK(BM_InsightEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForecastEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BriefingEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AskFarmEngineDipCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HealthLogSignals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildForFarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChipLoadOverFiveFarms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
