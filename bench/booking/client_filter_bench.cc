// The booking form's client picker over 5,000 clients: the list a search
// shows, worked out again on each keystroke of "ama@far" (the goal is at
// most 2 ms a keystroke), and for a search that matches nothing. Not a test:
// run by hand on a Release build: build/bench/booking_client_filter_bench

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "features/booking/data/booking_choices.h"

namespace {

using hub::booking::ClientChoice;
using nlohmann::json;

const std::vector<ClientChoice>& clients() {
  static const std::vector<ClientChoice> all = [] {
    std::vector<json> records;
    for (int i = 0; i < 5000; ++i) {
      json c = {{"id", i + 1}, {"name", "Client " + std::to_string(i + 1) + (i % 7 ? " Farm" : " Ama")}};
      if (i % 2) c["contact_email"] = "client" + std::to_string(i) + "@farm.mw";
      if (i % 3) c["contact_phone"] = "0999 " + std::to_string(100000 + i);
      records.push_back(std::move(c));
    }
    return hub::booking::choicesOf<ClientChoice>(records);
  }();
  return all;
}

void BM_FilterPerKeystroke(benchmark::State& state) {
  const std::string typed = "ama@far";
  const auto& all = clients();
  for (auto _ : state) {
    for (std::size_t n = 1; n <= typed.size(); ++n) {
      auto shown = hub::booking::filterClientChoices(all, typed.substr(0, n));
      benchmark::DoNotOptimize(shown.data());
    }
  }
  state.counters["per keystroke (us)"] = benchmark::Counter(
      double(typed.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FilterPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_FilterMatchingNothing(benchmark::State& state) {
  const auto& all = clients();
  for (auto _ : state) {
    auto shown = hub::booking::filterClientChoices(all, "zzzz");
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_FilterMatchingNothing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
