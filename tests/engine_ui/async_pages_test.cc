// Pages that wait on real work: the tester drives the GLib loop while pumping.

#include <gtest/gtest.h>

#include "engine/async/worker.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

class Loader final : public StatefulComponent {
 public:
  explicit Loader(Worker* w) : worker(w) {}
  Worker* worker;
  std::unique_ptr<StateBase> createState() const override;
};

class LoaderState final : public State<Loader> {
 public:
  void initState() override { load = run(widget().worker); }
  Node build(BuildContext&) override { return Text(text); }
  Task<void> run(Worker* w) {
    auto job = [] { return 6 * 7; };
    auto pending = w->run(job);
    int v = co_await pending;
    if (!mounted()) co_return;
    setState([&] { text = "answer " + std::to_string(v); });
  }
  Task<void> load;
  std::string text = "Loading…";
};
std::unique_ptr<StateBase> Loader::createState() const { return std::make_unique<LoaderState>(); }

TEST(AsyncPages, PumpUntilWaitsForWorkDeliveredThroughTheMainLoop) {
  Worker worker("loader");
  Tester t;
  t.mount(make<Loader>(&worker));
  t.expectText("Loading…");
  t.pumpUntil([&] { return t.exists(byText("answer 42")); });
  EXPECT_THROW(t.pumpUntil([] { return false; }, Millis(50)), TesterError);
}

TEST(AsyncPages, ScrollControllerJumpsAndAnimatesOnTheFakeClock) {
  Tester t({400, 300});
  ScrollController sc;
  std::vector<Node> rows;
  for (int i = 0; i < 50; ++i) rows.push_back(SizedBox(std::nullopt, 40, Text("line " + std::to_string(i))));
  t.mount(ScrollView({.controller = &sc}, Column({.size = MainAxisSize::Min}, rows)));
  EXPECT_DOUBLE_EQ(sc.maxExtent(), 50 * 40 - 300);
  sc.jumpTo(5000);
  t.pump();
  EXPECT_DOUBLE_EQ(sc.offset(), sc.maxExtent());
  sc.animateTo(0, Millis(300));
  t.pump(Millis(150));
  EXPECT_GT(sc.offset(), 0);
  EXPECT_LT(sc.offset(), sc.maxExtent());
  t.pumpUntilSettled();
  EXPECT_DOUBLE_EQ(sc.offset(), 0);
  EXPECT_DOUBLE_EQ(t.rectOf(byText("line 0")).y, 0);
}

}  // namespace
