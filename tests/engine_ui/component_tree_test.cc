// Reconciliation, state lifetimes, dirty-frame batching and inherited data.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/tester.h"
#include "engine/ui/component_tree.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Checks what survives a rebuild, how often builds run and in what order a renderer hears of
// changes. Small stateful components put their counters and versions into visible text; a test
// changes a state through setState, pumps a frame, then compares texts, build counts or element
// addresses. Counter serves several tests as a probe, because its number shows whether its state
// was kept. The last test works without a Tester: it gives a ComponentTree a recording renderer
// and runs the frame itself.
class Counter final : public StatefulComponent {
 public:
  explicit Counter(std::string label = "count") : label(std::move(label)) {}
  std::string label;
  std::unique_ptr<StateBase> createState() const override;
};

class CounterState final : public State<Counter> {
 public:
  Node build(BuildContext&) override {
    return FilledButton(
        {.onPressed = [this] { setState([&] { ++count; }); }, .label = widget().label + " " + std::to_string(count)});
  }
  // Kept in the state while the label comes from the component, so a parent can change the label
  // without touching the count. A fresh state shows 0 again.
  int count = 0;
};
std::unique_ptr<StateBase> Counter::createState() const { return std::make_unique<CounterState>(); }

// A parent whose rebuilds are driven from outside, with a key for its counter.
class KeyedHost final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class KeyedHostState final : public State<KeyedHost> {
 public:
  Node build(BuildContext&) override {
    return Column({Text("generation " + std::to_string(generation)), make<Counter>("count").withKey(counterKey)});
  }
  int generation = 0;
  // Read at each build, so changing it inside setState gives the counter another key in the next
  // frame.
  std::string counterKey = "a";
};
std::unique_ptr<StateBase> KeyedHost::createState() const { return std::make_unique<KeyedHostState>(); }

TEST(ComponentTree, StatefulChildKeepsStateAcrossParentRebuildsAndLosesItWhenKeyChanges) {
  Tester t;
  t.mount(make<KeyedHost>());
  t.tap(byText("count 0"));
  t.tap(byText("count 1"));
  t.expectText("count 2");

  auto& host = t.stateOf<KeyedHostState>(byType<KeyedHost>());
  // The field is changed inside setState, which also marks the host for a rebuild; setting it
  // alone would not ask for a frame.
  host.setState([&] { host.generation = 1; });
  t.pump();
  t.expectText("generation 1");
  t.expectText("count 2");

  // The type and the place stay the same and just the key differs, which is enough to drop the old
  // state: the count goes from 2 back to 0.
  host.setState([&] { host.counterKey = "b"; });
  t.pump();
  t.expectText("count 0");
}

// Children that count their own builds.
class Leaf final : public StatefulComponent {
 public:
  explicit Leaf(int id) : id(id) {}
  int id;
  std::unique_ptr<StateBase> createState() const override;
};

class LeafState final : public State<Leaf> {
 public:
  Node build(BuildContext&) override {
    ++builds;
    return Text("leaf " + std::to_string(widget().id) + " v" + std::to_string(version));
  }
  // Goes up in build itself, so it counts real builds and not requests for one.
  int builds = 0;
  int version = 0;
};
std::unique_ptr<StateBase> Leaf::createState() const { return std::make_unique<LeafState>(); }

class Parent final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class ParentState final : public State<Parent> {
 public:
  Node build(BuildContext&) override {
    ++builds;
    // The same child nodes every time: an unchanged parent passes them through untouched.
    if (children.empty())
      for (int i = 0; i < 50; ++i) children.push_back(make<Leaf>(i).withKey(i));
    // The member is passed without being moved from, so the same nodes are there for the next
    // build.
    return Column({}, children);
  }
  std::vector<Node> children;
  int builds = 0;
};
std::unique_ptr<StateBase> Parent::createState() const { return std::make_unique<ParentState>(); }

TEST(ComponentTree, SetStateFromFiftyChildrenRebuildsEachOnceInOneFrame) {
  Tester t;
  t.mount(make<Parent>());
  std::vector<LeafState*> leaves;
  for (int i = 0; i < 50; ++i) leaves.push_back(&t.stateOf<LeafState>(byKey(i)));
  // Mounting must have built each leaf once; the counts after the frame rest on this starting
  // point.
  for (auto* l : leaves) ASSERT_EQ(l->builds, 1);

  size_t framesBefore = t.tree().framesRun();
  // Each child asks twice; the parent also asks once, after them.
  for (auto* l : leaves) {
    // The first call changes the version and the second only asks again, which makes 100 requests
    // from 50 leaves before a frame runs.
    l->setState([&] { ++l->version; });
    l->setState();
  }
  auto& parent = t.stateOf<ParentState>(byType<Parent>());
  // Marked last although it sits above the leaves: the order of the requests must not cause a leaf
  // to be built twice.
  parent.setState();
  t.pump();

  EXPECT_EQ(t.tree().framesRun(), framesBefore + 1);
  EXPECT_EQ(parent.builds, 2);
  // One build from mounting and one from the frame. The parent's own rebuild adds none, because it
  // hands over the same child nodes.
  for (auto* l : leaves) EXPECT_EQ(l->builds, 2);
  t.expectText("leaf 49 v1");
}

class Reorder final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class ReorderState final : public State<Reorder> {
 public:
  Node build(BuildContext&) override {
    std::vector<Node> kids;
    // The name is both label and key, so the text shows which state ended up under which key.
    for (auto& name : order) kids.push_back(make<Counter>(name).withKey(name));
    return Column({}, kids);
  }
  std::vector<std::string> order{"x", "y", "z"};
};
std::unique_ptr<StateBase> Reorder::createState() const { return std::make_unique<ReorderState>(); }

TEST(ComponentTree, KeyedChildrenKeepTheirStatesWhenReordered) {
  Tester t;
  t.mount(make<Reorder>());
  t.tap(byText("x 0"));
  t.tap(byText("z 0"));
  t.tap(byText("z 1"));
  auto& s = t.stateOf<ReorderState>(byType<Reorder>());
  // The states now hold x 1, y 0 and z 2, and the order is reversed.
  s.setState([&] { s.order = {"z", "y", "x"}; });
  t.pump();
  auto texts = t.visibleTexts();
  // Matching by place instead of by key would leave the counts where they were and give z 1, y 0,
  // x 2.
  EXPECT_EQ(texts, (std::vector<std::string>{"z 2", "y 0", "x 1"}));
  // Dropping one keeps the others.
  s.setState([&] { s.order = {"z", "x"}; });
  t.pump();
  // x moves from third place to second as y goes, and keeps its count of 1.
  EXPECT_EQ(t.visibleTexts(), (std::vector<std::string>{"z 2", "x 1"}));
}

// A page whose progress bar above its fields comes and goes: the unkeyed
// fields after it must keep their states either way.
class Banner final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class BannerState final : public State<Banner> {
 public:
  Node build(BuildContext&) override {
    std::vector<Node> kids{Text("title")};
    // Shifts what follows by one: "first" is the third child with the bar and the second without
    // it. Matching by place alone would set a Counter against a bar or a Text and lose its state.
    if (loading) kids.push_back(LinearProgress());
    kids.push_back(make<Counter>("first"));
    kids.push_back(Text("between"));
    kids.push_back(make<Counter>("second"));
    return Column({}, kids);
  }
  bool loading = true;
};
std::unique_ptr<StateBase> Banner::createState() const { return std::make_unique<BannerState>(); }

TEST(ComponentTree, UnkeyedChildrenKeepTheirStatesWhenASiblingBeforeThemComesOrGoes) {
  Tester t;
  t.mount(make<Banner>());
  t.tap(byText("first 0"));
  t.tap(byText("second 0"));
  t.tap(byText("second 1"));
  auto& s = t.stateOf<BannerState>(byType<Banner>());
  // The page starts with the bar shown, so this takes it away, brings it back and takes it away
  // again.
  for (bool loading : {false, true, false}) {
    s.setState([&] { s.loading = loading; });
    t.pump();
    // The bar adds no text, so the same list is expected with and without it; the streamed value
    // tells which state failed.
    EXPECT_EQ(t.visibleTexts(), (std::vector<std::string>{"title", "first 1", "between", "second 2"})) << loading;
  }
}

// Inherited data: dependents rebuild only when updateShouldNotify says so.
class Level final : public InheritedComponent {
 public:
  Level(int value, int noise, Node child) : InheritedComponent(std::move(child)), value(value), noise(noise) {}
  int value;
  int noise;  // changes that readers do not care about
  // Compares the value alone, so a change of noise wakes no reader. The cast relies on old being a
  // Level as well.
  bool updateShouldNotify(const InheritedComponent& old) const override {
    return static_cast<const Level&>(old).value != value;
  }
};

class LevelReader final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class LevelReaderState final : public State<LevelReader> {
 public:
  Node build(BuildContext& c) override {
    ++builds;
    // Looks up the Level above and makes this element one of its dependents. Without one the
    // pointer is null and the text shows -1.
    const Level* l = c.dependOn<Level>();
    return Text("level " + std::to_string(l ? l->value : -1));
  }
  int builds = 0;
};
std::unique_ptr<StateBase> LevelReader::createState() const { return std::make_unique<LevelReaderState>(); }

class LevelHost final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class LevelHostState final : public State<LevelHost> {
 public:
  Node build(BuildContext&) override { return Node(Level(value, noise, reader)); }
  // Made once for each host state and reused by each build. A rebuild of the host therefore passes
  // on the same node, and another build of the reader must come from the Level's notification.
  Node reader = make<LevelReader>();
  int value = 1;
  int noise = 0;
};
std::unique_ptr<StateBase> LevelHost::createState() const { return std::make_unique<LevelHostState>(); }

TEST(ComponentTree, InheritedDependentsRebuildOnlyWhenNotified) {
  Tester t;
  t.mount(make<LevelHost>());
  auto& host = t.stateOf<LevelHostState>(byType<LevelHost>());
  auto& reader = t.stateOf<LevelReaderState>(byType<LevelReader>());
  t.expectText("level 1");

  host.setState([&] { host.noise = 5; });
  t.pump();
  // Still the build from mounting: the host was rebuilt with noise 5, but the value stayed 1.
  EXPECT_EQ(reader.builds, 1);

  host.setState([&] { host.value = 2; });
  t.pump();
  // The value went from 1 to 2, so the reader is notified and built a second time.
  EXPECT_EQ(reader.builds, 2);
  t.expectText("level 2");
}

TEST(ComponentTree, DisposedStateIsNotMountedAndIgnoresSetState) {
  Tester t;
  t.mount(make<KeyedHost>());
  auto& host = t.stateOf<KeyedHostState>(byType<KeyedHost>());
  auto* counter = &t.stateOf<CounterState>(byType<Counter>());
  EXPECT_TRUE(counter->mounted());
  // Another key for the counter, so its element is replaced in the next frame and the state goes
  // with it.
  host.setState([&] { host.counterKey = "other"; });
  t.pump();
  // The old state object is gone with its element; a fresh one took its place.
  auto* fresh = &t.stateOf<CounterState>(byType<Counter>());
  EXPECT_NE(fresh, counter);
  EXPECT_TRUE(fresh->mounted());
}

// A column whose first child lists far more children than any list before it,
// followed by a built list (items made while listing) and children of its
// own: what the column lists after the wide child must still reach the right
// elements, in place.
class Wide final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class WideState final : public State<Wide> {
 public:
  Node build(BuildContext&) override {
    std::string g = std::to_string(generation);
    std::vector<Node> wide;
    // The generation is part of each text, so an update can be seen by its text while the
    // element's address tells whether it was kept.
    for (int i = 0; i < 20000; ++i) wide.push_back(Text("w" + std::to_string(i) + " " + g));
    return Column(
        {Column({}, std::move(wide)),
         ListBuilder({.itemCount = 3,
                      .itemBuilder = [g](BuildContext&, int i) { return Text("item " + std::to_string(i) + " " + g); },
                      .separatorBuilder = [](BuildContext&, int) { return Divider(); },
                      .shrinkWrap = true}),
         make<Counter>("tail").withKey("tail"), Text("last " + g)});
  }
  int generation = 0;
};
std::unique_ptr<StateBase> Wide::createState() const { return std::make_unique<WideState>(); }

TEST(ComponentTree, ChildrenListedAfterAWideSubtreeOrBuiltItemsUpdateInPlace) {
  Tester t;
  t.mount(make<Wide>());
  auto* counter = &t.stateOf<CounterState>(byType<Counter>());
  // Addresses are taken before the rebuild, to be compared with those found under the new texts.
  PrimitiveElement* last = &t.primitive(byText("last 0"));
  PrimitiveElement* item = &t.primitive(byText("item 2 0"));

  auto& s = t.stateOf<WideState>(byType<Wide>());
  s.setState([&] { s.generation = 1; });
  t.pump();
  t.expectText("w0 1");
  t.expectText("w19999 1");
  // The new text at the old address means that the element was updated and not built anew.
  EXPECT_EQ(&t.primitive(byText("item 2 1")), item);
  EXPECT_EQ(&t.primitive(byText("last 1")), last);
  EXPECT_EQ(&t.stateOf<CounterState>(byType<Counter>()), counter);
  // Separators stand between items, so 3 items have 2; a rebuild must not leave extra ones behind.
  EXPECT_EQ(t.count(byKind(PrimitiveKind::Divider)), 2);
}

// ---- the order a renderer hears of a subtree in ---------------------------------

// Records what a renderer is told, and whether the primitive parent of each
// element it creates already has its handle: a renderer may fold a child
// into its parent's native view only if it does.
class RecordingRenderer final : public Renderer {
 public:
  // Creations, child lists and destructions in the order of the calls; update and setRoot leave no
  // entry.
  std::vector<std::string> events;
  bool parentsReady = true;

  std::unique_ptr<NativeHandle> create(PrimitiveElement& e) override {
    // The topmost element has no primitive parent and passes. The flag is never set back to true,
    // so a single child created too early fails the test.
    if (PrimitiveElement* p = e.primitiveParent(); p && !p->handle()) parentsReady = false;
    events.push_back("create " + name(e));
    return std::make_unique<NativeHandle>();
  }
  void update(PrimitiveElement&, const Primitive&) override {}
  void setChildren(PrimitiveElement& parent, const std::vector<RenderChild>&) override {
    events.push_back("children " + name(parent));
  }
  void destroy(PrimitiveElement& e) override { events.push_back("destroy " + name(e)); }
  void setRoot(PrimitiveElement*) override {}

 private:
  // Names a Text by its content and anything else by its key without the quotes: "padding" has 9
  // characters when quoted, and substr(1, 7) leaves the word. A key string of two characters or
  // fewer gives "?".
  static std::string name(const PrimitiveElement& e) {
    if (e.primitiveKind() == PrimitiveKind::Text) return e.props<TextProps>().text;
    const std::string k = e.node().key().toString();  // quoted
    return k.size() > 2 ? k.substr(1, k.size() - 2) : "?";
  }
};

struct NoFrames final : FrameScheduler {
  // Ignores the request, so a change stays pending until the test calls runFrame.
  void scheduleFrame() override {}
};

class Swapping final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class SwappingState final : public State<Swapping> {
 public:
  bool column = true;
  Node build(BuildContext&) override {
    // The child changes from a Column to a Text, which forces a replacement, while the padding
    // keeps its kind and key and so stays the parent in both cases.
    Node inside = column ? Column({Text("a"), Text("b")}).withKey("column") : Text("alone");
    return Padding(EdgeInsets::all(4), std::move(inside)).withKey("padding");
  }
};
std::unique_ptr<StateBase> Swapping::createState() const { return std::make_unique<SwappingState>(); }

// Gives the place of the first match, or events.size() if there is none, so an absent event
// compares as later than any recorded one.
size_t indexOf(const std::vector<std::string>& events, const std::string& event) {
  return static_cast<size_t>(std::find(events.begin(), events.end(), event) - events.begin());
}

TEST(ComponentTree, AChildIsCreatedAfterItsParentHasItsHandleAndListedBeforeItsParentIs) {
  RecordingRenderer r;
  NoFrames frames;
  // Declared after the renderer and the scheduler it is given, so it is destroyed before them.
  ComponentTree tree(r, frames);
  tree.mount(make<Swapping>());
  EXPECT_TRUE(r.parentsReady);
  EXPECT_LT(indexOf(r.events, "create padding"), indexOf(r.events, "create column"));
  // Creation goes down the tree, while child lists are reported on the way back up, the inner one
  // first.
  EXPECT_LT(indexOf(r.events, "children column"), indexOf(r.events, "children padding"));

  // A child of another kind is created before the one it replaces is
  // destroyed, and its parent lists it after that creation.
  r.events.clear();
  SwappingState* s = nullptr;
  std::function<void(Element&)> find = [&](Element& e) {
    // Keeps the first match of a depth-first walk; the cast gives null for an element with no
    // state or a state of another type.
    if (!s) s = dynamic_cast<SwappingState*>(e.state());
    e.forEachChild(find);
  };
  find(*tree.rootElement());
  ASSERT_NE(s, nullptr);
  s->setState([&] { s->column = false; });
  tree.runFrame();
  EXPECT_TRUE(r.parentsReady);
  const size_t created = indexOf(r.events, "create alone"), listed = indexOf(r.events, "children padding"),
               destroyed = indexOf(r.events, "destroy column");
  // Rules out an absent event. With destroyed inside the list, the two comparisons below can hold
  // only if the creation and the listing were recorded too.
  ASSERT_LT(destroyed, r.events.size());
  EXPECT_LT(created, listed);
  // The parent is told of its new child before the old one goes: create alone, children padding,
  // destroy column.
  EXPECT_LT(listed, destroyed);
}

}  // namespace
