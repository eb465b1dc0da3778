// Reading a pasted bank statement of 10,000 lines, every description quoted
// (half of them holding a comma), into the rows sent for the preview. The
// goal is at most 20 ms. Not a test: run by hand on a Release build.

#include <benchmark/benchmark.h>

#include <string>

#include "features/accounting/domain/bank_import.h"

namespace {

std::string statement() {
  std::string text = "date,description,amount\r\n";
  for (int i = 0; i < 10'000; ++i) {
    text += "2026-01-" + std::to_string(1 + i % 28) + ",";
    text +=
        i % 2 ? "\"Feed, maize lot " + std::to_string(i) + "\"" : "\"Egg sale \"\"tray\"\" " + std::to_string(i) + "\"";
    text += "," + std::to_string(i % 3 ? -(i * 7 % 100000) : i * 13 % 100000) + "." + std::to_string(i % 100) + "\r\n";
  }
  return text;
}

void BM_ReadTenThousandBankLines(benchmark::State& st) {
  const std::string text = statement();
  for (auto _ : st) {
    auto rows = hub::accounting::bankRowsFromText(text);
    benchmark::DoNotOptimize(rows);
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * text.size()));
}
BENCHMARK(BM_ReadTenThousandBankLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
