// A fault in one subtree ends at its error boundary: logged once, the
// fallback in its place, the rest of the window still working.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/testing/tester.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace boundary_test {

// Builds a button, or throws from its build once `breakBuild` is set (or at
// once when it starts broken); its button throws when tapped.
class Fragile final : public StatefulComponent {
 public:
  explicit Fragile(bool broken = false) : broken(broken) {}
  bool broken;
  std::unique_ptr<StateBase> createState() const override;
};

// There are two ways to fail: `broken` comes from the parent and strikes in the first build, while
// `breakBuild` is set by a test on the live state and strikes in the next rebuild.
class FragileState final : public State<Fragile> {
 public:
  Node build(BuildContext&) override {
    if (widget().broken || breakBuild) throw std::runtime_error("build failed");
    return Column({Text("fragile"),
                   FilledButton({.onPressed = [] { throw std::runtime_error("tap failed"); }, .label = "Fail"})});
  }
  bool breakBuild = false;
};
std::unique_ptr<StateBase> Fragile::createState() const { return std::make_unique<FragileState>(); }

// Placed beside the boundary, not below it: if its count still rises after a fault, the rest of
// the tree is alive.
class Counter final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class CounterState final : public State<Counter> {
 public:
  Node build(BuildContext&) override {
    return FilledButton(
        {.onPressed = [this] { setState([&] { ++count; }); }, .label = "count " + std::to_string(count)});
  }
  int count = 0;
};
std::unique_ptr<StateBase> Counter::createState() const { return std::make_unique<CounterState>(); }

// The location ends up in the log line, as in "Error on page /fragile: ...". An empty one makes
// the log name the element's path instead.
Node guarded(Node child, std::string location = "/fragile") {
  return make<ErrorBoundary>(ErrorBoundaryProps{.child = std::move(child),
                                                .location = std::move(location),
                                                .fallback = [](BuildContext&) { return Text("Went wrong"); }});
}

// Collects fault lines for as long as it lives. setFaultLogger returns the logger it replaces,
// which the destructor puts back. The installed logger captures `this`, so the object must stay
// where it was created. The tests declare it before the Tester, so it is destroyed after it and
// still hears faults raised during teardown.
struct Logged {
  std::vector<std::string> lines;
  FaultLogger previous = setFaultLogger([this](const std::string& line) { lines.push_back(line); });
  ~Logged() { setFaultLogger(previous); }
};

TEST(ErrorBoundary, ABuildThatThrowsShowsTheFallbackAndTheRestKeepsWorking) {
  struct Case {
    const char* name;
    bool brokenAtMount;  // throws in the first build, else in a rebuild
    bool nested;         // below further components and primitives
  } cases[] = {{"first build", true, false},
               {"rebuild", false, false},
               {"nested first build", true, true},
               {"nested rebuild", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Logged log;
    Tester t;
    Node fragile = make<Fragile>(c.brokenAtMount);
    // The "above" text is healthy, so its absence later shows that the boundary replaces its whole
    // subtree and not just the component that threw.
    if (c.nested) fragile = Padding(EdgeInsets::all(8), Column({Text("above"), std::move(fragile)}));
    t.mount(Column({guarded(std::move(fragile)), make<Counter>()}));
    if (!c.brokenAtMount) {
      t.expectText("fragile");
      // setState only asks for a rebuild; the throw comes in the pump that follows. The reference
      // is not used after that, since the fallback has then taken the subtree's place.
      auto& state = t.stateOf<FragileState>(byType<Fragile>());
      state.setState([&] { state.breakBuild = true; });
      t.pump();
    }
    t.expectText("Went wrong");
    t.expectNoText("fragile");
    t.expectNoText("above");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Error on page /fragile: build failed"});
    t.tap(byText("count 0"));
    t.expectText("count 1");
    // One more pump must not build the broken subtree again, or a second line would be logged.
    t.pump();
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

// Here the build succeeds and the fault comes from a tap. The boundary still swaps in its
// fallback, although nothing failed while building.
TEST(ErrorBoundary, AHandlerThatThrowsIsLoggedOnceAndTheAppKeepsRunning) {
  Logged log;
  Tester t;
  // No location known: the log names the element's path.
  t.mount(Column({guarded(make<Fragile>(), ""), make<Counter>()}));
  t.tap(byText("Fail"));
  t.pump();
  t.expectText("Went wrong");
  ASSERT_EQ(log.lines.size(), 1u);
  // The path names components only: the Column and the button between them do not appear.
  EXPECT_EQ(log.lines[0], "Error in OverlayRoot > ErrorBoundary > Fragile: tap failed");
  t.tap(byText("count 0"));
  t.expectText("count 1");
  EXPECT_EQ(log.lines.size(), 1u);
}

// The inner boundary handles the build fault, then its own fallback throws. That second fault
// belongs to the outer boundary, so the log holds two lines, inner first, each under the location
// of the boundary that took it.
TEST(ErrorBoundary, AFallbackThatThrowsGoesToTheBoundaryAbove) {
  Logged log;
  Tester t;
  Node inner = make<ErrorBoundary>(
      ErrorBoundaryProps{.child = make<Fragile>(true), .location = "/inner", .fallback = [](BuildContext&) -> Node {
                           throw std::runtime_error("fallback failed");
                         }});
  t.mount(Column({guarded(std::move(inner), "/outer"), make<Counter>()}));
  t.expectText("Went wrong");
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"Error on page /inner: build failed", "Error on page /outer: fallback failed"}));
  t.tap(byText("count 0"));
  t.expectText("count 1");
}

}  // namespace boundary_test
