// The device checks of a lead import file before it is uploaded: a file of
// just under 5 MB holding 50,000 rows (quoted notes with commas, names with
// letters outside ASCII), decoded and checked as the import page does, once
// saved as UTF-8 and once as Windows-1252 (which is decoded byte by byte).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "features/crm_leads/data/lead_import_file.h"

namespace {

std::vector<std::uint8_t> fileOf50000Rows(bool windows1252) {
  const std::string e = windows1252 ? "\xE9" : "\xC3\xA9";  // é
  std::string text = "name,phone,email,company,source,stage,tags,notes\r\n";
  for (int i = 0; i < 50000; ++i) {
    const std::string n = std::to_string(100000 + i);
    text += "Ren" + e + " " + n + ",+265 999 " + n + ",lead" + n + "@farm.mw,Kuku,market,new,layers;vip,\"Trays, " +
            "for Friday\"\r\n";
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void BM_CheckLeadImportFile(benchmark::State& st) {
  const auto bytes = fileOf50000Rows(st.range(0) == 1);
  if (bytes.size() > hub::crm_leads::kMaxLeadImportBytes) {
    st.SkipWithError("the file is above the limit");
    return;
  }
  for (auto _ : st) {
    std::string text = hub::crm_leads::checkedLeadImportText(bytes);
    benchmark::DoNotOptimize(text);
  }
  st.counters["bytes"] = double(bytes.size());
  st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(bytes.size()));
}
// 0: UTF-8, 1: Windows-1252.
BENCHMARK(BM_CheckLeadImportFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
