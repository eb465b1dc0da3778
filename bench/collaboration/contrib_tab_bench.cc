// The Contrib tab of a collaboration holding 2,000 contributions: a rebuild
// as each load of the detail page causes it, from the lists as received to
// the rows and their exact total.

#include <benchmark/benchmark.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/testing/tester.h"
#include "features/collaboration/data/collaboration_money_records.h"
#include "features/collaboration/presentation/widgets/collaboration_money_tabs.h"

namespace {

using namespace engine;
using hub::collaboration::CollaborationLists;
using nlohmann::json;

// Measures a rebuild of the contributions tab that starts from raw JSON records. The generated
// lists stay fixed while a small stateful host reads them into typed records on each build and
// hands those to the tab. The benchmark mounts the host, checks the displayed total once, then
// repeats a rebuild request followed by a pump. Amounts come both as strings and as numbers, so
// both forms are read.
CollaborationLists twoThousand() {
  CollaborationLists lists;
  for (int i = 1; i <= 2000; ++i)
    lists.contributions.push_back({{"id", i},
                                   {"member_name", "Member " + std::to_string(i % 7)},
                                   {"contribution_type", i % 2 ? "eggs" : "feed"},
                                   // 0.005 apart: only an exact sum gives the total below.
                                   {"value_amount", i % 2 ? json("1500.005") : json(250.5)},
                                   {"contributed_at", "2025-01-05T23:30:00Z"}});
  return lists;
}

// Holds a plain pointer and owns nothing, so the lists must outlive the mounted tree. The
// benchmark declares them before the tester, which is therefore destroyed first.
class Host final : public StatefulComponent {
 public:
  explicit Host(const CollaborationLists* lists) : lists(lists) {}
  const CollaborationLists* lists;
  std::unique_ptr<StateBase> createState() const override;
};

class HostState final : public State<Host> {
 public:
  void rebuild() {
    // Nothing in the state changes; the empty callback serves only to mark the component for a
    // rebuild, which the next pump carries out.
    setState([] {});
  }
  // The records are read again here and not cached, so their decoding is part of the measured
  // time.
  Node build(BuildContext&) override {
    return make<hub::collaboration::ContribTab>(hub::collaboration::ContribTabProps{
        .contributions = hub::collaboration::readContributions(widget().lists->contributions),
        .add = [] { return ready(); }});
  }
};

std::unique_ptr<StateBase> Host::createState() const { return std::make_unique<HostState>(); }

void BM_RebuildContribTab(benchmark::State& st) {
  const CollaborationLists lists = twoThousand();
  Tester tester({1280, 720});
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  tester.mount(hub::theme::themed(themes.lightTheme, make<Host>(&lists)));
  tester.pump();
  // Looked up once, outside the timing. The reference stays usable because the loop rebuilds the
  // mounted host and never mounts another.
  auto& host = tester.stateOf<HostState>(byType<Host>());
  // 1000 × 1500.005 + 1000 × 250.5 = 1,750,505.00
  if (!tester.exists(byText("MWK 1,750,505.00"))) st.SkipWithError("the total is not exact");
  for (auto _ : st) {
    host.rebuild();
    tester.pump();
  }
  st.counters["contributions"] = 2000;
}
BENCHMARK(BM_RebuildContribTab)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
