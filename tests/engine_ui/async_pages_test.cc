// Pages that wait on real work: the tester drives the GLib loop while pumping.

#include <gtest/gtest.h>

#include "engine/async/promise.h"
#include "engine/async/worker.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Checks that a page waiting on a worker or a promise shows the answer once it arrives, that a
// page removed meanwhile is left alone, and that a scroll controller moves with the fake clock.
// Each loading state starts a coroutine in initState; it waits, then changes the text through
// setState so that build shows it. GateHost sits above WaitingPage to take it out of the tree
// while its promise is still open.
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
    setState([&] { text = "answer " + std::to_string(v); });
  }
  // Keeps the task beyond initState, which returns while run() may still be waiting.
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
  // A condition that never holds ends in a TesterError after 50 ms instead of hanging the test.
  EXPECT_THROW(t.pumpUntil([] { return false; }, Millis(50)), TesterError);
}

// A page that loads on creation and shows the answer; the host takes it out
// of the tree on "Leave".
class WaitingPage final : public StatefulComponent {
 public:
  explicit WaitingPage(Promise<std::string> g) : gate(std::move(g)) {}
  Promise<std::string> gate;
  std::unique_ptr<StateBase> createState() const override;
};

class WaitingPageState final : public State<WaitingPage> {
 public:
  // No field holds this task, so it is not this class that keeps the coroutine from resuming after
  // the state has gone.
  void initState() override { detach(load()); }
  Node build(BuildContext&) override { return Text(text); }
  Task<void> load() {
    // Copies the promise into the coroutine's own frame, so the wait does not depend on the
    // component staying around.
    auto gate = widget().gate;
    auto answer = gate.task();
    auto v = co_await answer;
    setState([&] { text = v; });  // uses the state: only sound while it lives
  }
  std::string text = "Loading…";
};
std::unique_ptr<StateBase> WaitingPage::createState() const { return std::make_unique<WaitingPageState>(); }

class GateHost final : public StatefulComponent {
 public:
  explicit GateHost(Promise<std::string> g) : gate(std::move(g)) {}
  // Copies of a promise share one outcome: resolving the test's copy reaches the page through the
  // host's.
  Promise<std::string> gate;
  std::unique_ptr<StateBase> createState() const override;
};

class GateHostState final : public State<GateHost> {
 public:
  Node build(BuildContext&) override {
    // Clearing shown puts a Text where the WaitingPage was, which drops the page's element and its
    // state.
    return Column({FilledButton({.onPressed = [this] { setState([&] { shown = false; }); }, .label = "Leave"}),
                   shown ? make<WaitingPage>(widget().gate) : Text("Left")});
  }
  bool shown = true;
};
std::unique_ptr<StateBase> GateHost::createState() const { return std::make_unique<GateHostState>(); }

TEST(AsyncPages, APageThatLeftTheTreeWhileItsLoadWaitedIsNotResumed) {
  Promise<std::string> gate;
  Tester t;
  t.mount(make<GateHost>(gate));
  t.expectText("Loading…");
  t.tap(byText("Leave"));
  t.pump();
  t.expectText("Left");  // the page's state is freed
  // Resolved after the page has gone; a resumed load() would now call setState on a freed state.
  gate.resolve("answer");
  t.pump();
  t.expectNoText("answer");

  Promise<std::string> second;  // a page that stays gets its answer
  // Shows that the silence above comes from leaving the tree, not from a promise that fails to
  // deliver.
  t.mount(make<GateHost>(second));
  second.resolve("answer");
  t.pump();
  t.expectText("answer");
}

TEST(AsyncPages, ScrollControllerJumpsAndAnimatesOnTheFakeClock) {
  Tester t({400, 300});
  ScrollController sc;
  std::vector<Node> rows;
  for (int i = 0; i < 50; ++i) rows.push_back(SizedBox(std::nullopt, 40, Text("line " + std::to_string(i))));
  t.mount(ScrollView({.controller = &sc}, Column({.size = MainAxisSize::Min}, rows)));
  // 50 rows of 40 make 2000, less the 300 high view leaves 1700 to scroll.
  EXPECT_DOUBLE_EQ(sc.maxExtent(), 50 * 40 - 300);
  // 5000 lies past the end, so the offset must stop at 1700.
  sc.jumpTo(5000);
  t.pump();
  EXPECT_DOUBLE_EQ(sc.offset(), sc.maxExtent());
  sc.animateTo(0, Millis(300));
  // Half of the 300 ms: checking just the bounds keeps the test independent of the curve.
  t.pump(Millis(150));
  EXPECT_GT(sc.offset(), 0);
  EXPECT_LT(sc.offset(), sc.maxExtent());
  t.pumpUntilSettled();
  EXPECT_DOUBLE_EQ(sc.offset(), 0);
  EXPECT_DOUBLE_EQ(t.rectOf(byText("line 0")).y, 0);
}

}  // namespace
