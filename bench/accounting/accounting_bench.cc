// The exact money type at the scale of a ledger: a million journal lines
// (amounts with up to two decimals, as the back end sends them) summed with
// DecimalAmount and, for comparison, in doubles; the goal is at most three
// times the doubles' time. Also the editor's totals over a 200-line entry
// from typed text. Not a test: run by hand on a Release build.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/utils/decimal_amount.h"
#include "features/accounting/domain/journal_entry_rules.h"

namespace {

constexpr int kLines = 1'000'000;

std::vector<double> lineAmounts() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cents(1, 5'000'000);
  std::vector<double> out;
  out.reserve(kLines);
  for (int i = 0; i < kLines; ++i) out.push_back(cents(random) / 100.0);
  return out;
}

void BM_SumMillionLinesInDoubles(benchmark::State& st) {
  const auto amounts = lineAmounts();
  for (auto _ : st) {
    double sum = 0;
    for (double a : amounts) sum += a;
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kLines);
}
BENCHMARK(BM_SumMillionLinesInDoubles)->Unit(benchmark::kMillisecond);

// The lines as read once from their JSON numbers, then summed exactly.
void BM_SumMillionLinesExactly(benchmark::State& st) {
  std::vector<hub::DecimalAmount> amounts;
  amounts.reserve(kLines);
  for (double a : lineAmounts()) amounts.push_back(*hub::DecimalAmount::fromJson(nlohmann::json(a)));
  for (auto _ : st) {
    hub::DecimalAmount sum;
    for (const auto& a : amounts) sum += a;
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kLines);
}
BENCHMARK(BM_SumMillionLinesExactly)->Unit(benchmark::kMillisecond);

// Reading each line from its JSON number as well as summing it.
void BM_ReadAndSumMillionLinesExactly(benchmark::State& st) {
  std::vector<nlohmann::json> amounts;
  amounts.reserve(kLines);
  for (double a : lineAmounts()) amounts.emplace_back(a);
  for (auto _ : st) {
    hub::DecimalAmount sum;
    for (const auto& a : amounts) sum += hub::DecimalAmount::fromJsonOrZero(&a);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kLines);
}
BENCHMARK(BM_ReadAndSumMillionLinesExactly)->Unit(benchmark::kMillisecond);

// What the editor computes on each keystroke of a 200-line entry.
void BM_EditorTotalsOf200Lines(benchmark::State& st) {
  std::vector<hub::accounting::JournalLineValues> lines;
  for (int i = 0; i < 200; ++i)
    lines.push_back(
        {i % 5 + 1, i % 2 ? "" : std::to_string(i) + ".25", i % 2 ? std::to_string(i - 1) + ".25" : "", ""});
  for (auto _ : st) benchmark::DoNotOptimize(hub::accounting::journalTotals(lines).balanced());
}
BENCHMARK(BM_EditorTotalsOf200Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
