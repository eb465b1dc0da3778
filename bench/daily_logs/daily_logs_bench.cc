// Grouping and totals of a three-year farm's daily logs, and a rebuild of the
// daily logs list showing a page of 24 days (headless, against the fake back
// end on loopback). Not a test: run by hand on a Release build.

#include <benchmark/benchmark.h>

#include "bench/daily_logs/farm_history.h"
#include "core/network/api_client_provider.h"
#include "engine/testing/tester.h"
#include "features/daily_logs/data/daily_log_day.h"
#include "features/daily_logs/data/daily_log_totals.h"
#include "features/daily_logs/presentation/pages/daily_logs_list_page.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

void BM_GroupAndTotal10000LogsOver3Years(benchmark::State& st) {
  const json history = bench_support::farmHistory(10'000);
  const std::vector<json> records(history.begin(), history.end());
  for (auto _ : st) {
    const auto days = hub::daily_logs::groupDailyLogsByDay(records);
    std::int64_t eggs = 0;
    for (const auto& day : days) {
      eggs += hub::daily_logs::dailyLogTotals(day.records).eggs;
      benchmark::DoNotOptimize(hub::daily_logs::dailyLogTotalsByGroup(day.records));
    }
    benchmark::DoNotOptimize(eggs);
    st.counters["days"] = double(days.size());
  }
}
BENCHMARK(BM_GroupAndTotal10000LogsOver3Years)->Unit(benchmark::kMillisecond);

// One page of 24 days, each with one record, every day open; each iteration
// closes or opens the first day, which rebuilds the page.
void BM_RebuildListOf24Days(benchmark::State& st) {
  testsupport::FakeBackend server;
  json page = json::array();
  for (const auto& log : bench_support::farmHistory(24 * 9))
    if (page.empty() || page.back()["log_date"] != log["log_date"]) page.push_back(log);
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", {{"items", page}, {"total", 1095}});
  server.onJson("GET", "/api/v1/farmers/farms/5/recording-groups", json::array({{{"id", 1}, {"name", "House A"}}}));
  Tester tester;
  tester.mount(make<platform::ProviderScope>(
      make<hub::daily_logs::DailyLogsListPage>(5),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))}));
  tester.pumpUntil([&] { return tester.exists(byKind(PrimitiveKind::Refresh)); }, std::chrono::seconds(10));
  std::vector<std::string> days;
  for (const auto& log : page) days.push_back(log["log_date"].get<std::string>().substr(0, 10));
  auto header = [](const std::string& day) { return descendant(byKey(day), byKind(PrimitiveKind::Gesture)).first(); };
  for (const auto& day : days) tester.tap(header(day));
  tester.pump();
  for (auto _ : st) tester.tap(header(days.front()));
  st.counters["days"] = double(days.size());
}
BENCHMARK(BM_RebuildListOf24Days)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
