// Rebuilding a 2,000-row list (text + icon + chip per row) through the
// headless renderer: the cost of one setState on a long screen.

#include <benchmark/benchmark.h>

#include "engine/testing/headless_renderer.h"
#include "engine/ui/component_tree.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// The benchmarks call runFrame() themselves, so a request for a frame can be dropped.
struct NoScheduler final : FrameScheduler {
  void scheduleFrame() override {}
};

class LongList final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class LongListState final : public State<LongList> {
 public:
  // Keys stay the row index across builds, while every text and chip selection depends on
  // `generation`, so a new generation gives all 2,000 rows changed content under the same keys.
  // Row 0's chip, for example, is selected at generation 0 and not at 1.
  Node build(BuildContext&) override {
    std::vector<Node> rows;
    rows.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
      rows.push_back(
          Row({.spacing = 8}, {Icon(i % 2 ? "eco" : "pets", {.size = 20}),
                               Expanded(Text("Row " + std::to_string(i) + " gen " + std::to_string(generation),
                                             {.maxLines = 1, .overflow = TextOverflow::Ellipsis})),
                               Chip({.variant = ChipVariant::Filter,
                                     .label = i % 3 ? "Active" : "Idle",
                                     .selected = (i + generation) % 2 == 0,
                                     .onSelected = [](bool) {}})})
              .withKey(i));
    }
    return ScrollView(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)));
  }
  int generation = 0;
};
std::unique_ptr<StateBase> LongList::createState() const { return std::make_unique<LongListState>(); }

struct Fixture {
  HeadlessRenderer renderer;
  NoScheduler scheduler;
  // Declared after the renderer and scheduler it is built from: members are constructed in this
  // order and destroyed in reverse, so the tree goes first.
  ComponentTree tree{renderer, scheduler, {1280, 720}};
  LongListState* state = nullptr;

  Fixture() {
    tree.mount(make<LongList>());
    renderer.layout({1280, 720});
    // The list's state is the first state below the root.
    std::function<void(Element&)> findState = [&](Element& e) {
      // The cast gives null for any other state, and the search then goes down into the children.
      if (!state) state = dynamic_cast<LongListState*>(e.state());
      if (!state) e.forEachChild(findState);
    };
    findState(*tree.rootElement());
  }
};

void BM_Rebuild2000Rows(benchmark::State& st) {
  Fixture f;
  for (auto _ : st) {
    f.state->setState([&] { ++f.state->generation; });
    f.tree.runFrame();
  }
  st.counters["updates/frame"] = double(f.renderer.updated()) / double(st.iterations());
}
BENCHMARK(BM_Rebuild2000Rows)->Unit(benchmark::kMillisecond);

// Layout runs inside the timed loop here, so the difference from BM_Rebuild2000Rows is what laying
// out the rebuilt list adds.
void BM_Rebuild2000RowsWithLayout(benchmark::State& st) {
  Fixture f;
  for (auto _ : st) {
    f.state->setState([&] { ++f.state->generation; });
    f.tree.runFrame();
    f.renderer.layout({1280, 720});
  }
}
BENCHMARK(BM_Rebuild2000RowsWithLayout)->Unit(benchmark::kMillisecond);

// The fixture lives and dies within one iteration, so the figure also takes in the layout, the
// search for the state and the teardown.
void BM_Mount2000Rows(benchmark::State& st) {
  for (auto _ : st) {
    Fixture f;
    benchmark::DoNotOptimize(f.state);
  }
}
BENCHMARK(BM_Mount2000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
