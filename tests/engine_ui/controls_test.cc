// Controls: enabled state, selection, drop-downs, tabs and finders/actions.

#include <gtest/gtest.h>

#include "engine/async/promise.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Taps on the two disabled buttons are swallowed without an error, unlike a tap on a text that
// matches nothing, which throws TesterError. "Busy" does have a callback, so `taps` staying at 0
// shows that the busy flag alone blocks it.
TEST(Controls, ButtonsWithoutCallbackOrBusyIgnoreTaps) {
  Tester t;
  int taps = 0;
  t.mount(Column({
      FilledButton({.label = "No action"}),
      FilledButton({.onPressed = [&] { ++taps; }, .label = "Busy", .busy = true}),
      OutlinedButton({.onPressed = [&] { ++taps; }, .label = "Go"}),
      IconButton({.onPressed = [&] { ++taps; }, .icon = "refresh", .tooltip = "Reload"}),
  }));
  t.tap(byText("No action"));
  t.tap(byText("Busy"));
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(t.isEnabled(byText("No action")));
  EXPECT_FALSE(t.isEnabled(byText("Busy")));
  t.tap(byText("Go"));
  t.tap(byIcon("refresh"));
  t.tap(byTooltip("Reload"));
  // "Go" counts once and the icon button twice, reached first by its icon and then by its tooltip:
  // 1 + 2 = 3.
  EXPECT_EQ(taps, 3);
}

// The value "crate" equals neither "kg" nor "l", so the typed drop-down passes index -1 to its
// primitive. Nothing is selected, and the hint is shown in place of a label.
TEST(Controls, DropdownWithAValueNotAmongItsItemsShowsNothingSelected) {
  Tester t;
  std::optional<std::string> chosen;
  t.mount(DropdownOf<std::string>({.items = {{"kg", "Kilogram"}, {"l", "Litre"}},
                                   .value = std::string("crate"),
                                   .onChanged = [&](std::string v) { chosen = v; },
                                   .hint = "Unit"}));
  auto& d = t.primitive(byKind(PrimitiveKind::Dropdown));
  EXPECT_EQ(d.props<DropdownProps>().selected, -1);
  // The hint can be found as text on the page, yet it does not count as the drop-down's own
  // visible text, which stays empty while nothing is selected.
  EXPECT_EQ(d.visibleText(), "");
  t.expectText("Unit");
  // Selection goes by the label the user sees, "Litre", while the callback receives the item's
  // value, "l".
  t.select(byKind(PrimitiveKind::Dropdown), "Litre");
  EXPECT_EQ(chosen, "l");
  // An out-of-range index is treated the same way.
  Tester t2;
  // This variant selects by index. With a single item only index 0 is valid, so 7 becomes -1.
  t2.mount(Dropdown({.items = {{"A"}}, .selected = 7}));
  EXPECT_EQ(t2.primitive(byKind(PrimitiveKind::Dropdown)).props<DropdownProps>().selected, -1);
}

class Toggles final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Each control gets its current value from a field here and reports a change through a callback
// that writes the field inside setState. A control therefore shows a new choice only because the
// rebuild hands it back; a callback that skipped setState would leave the old choice on screen.
class TogglesState final : public State<Toggles> {
 public:
  Node build(BuildContext&) override {
    std::vector<Node> chips;
    // The chips know nothing of each other: `days == d` selects the one that matches, so choosing
    // 60 also clears 30. `d` is captured by value because the callback runs long after the loop
    // has ended.
    for (int d : {30, 60, 90})
      chips.push_back(Chip({.variant = ChipVariant::Choice,
                            .label = std::to_string(d) + " days",
                            .selected = days == d,
                            .onSelected = [this, d](bool) { setState([&] { days = d; }); }}));
    return Column({
        Row(chips),
        Checkbox({.value = agree, .onChanged = [this](bool v) { setState([&] { agree = v; }); }, .label = "Agree"}),
        Switch({.value = on, .onChanged = [this](bool v) { setState([&] { on = v; }); }, .label = "Alerts"}),
        Segmented({.segments = {{"Day"}, {"Week"}, {"Month"}},
                   .selected = {period},
                   .onChanged = [this](std::vector<int> s) { setState([&] { period = s.empty() ? -1 : s[0]; }); }}),
        Slider({.value = level,
                .max = 10,
                .divisions = 10,
                .onChanged = [this](double v) { setState([&] { level = v; }); }}),
    });
  }
  int days = 30;
  bool agree = false;
  bool on = true;
  // Index into the segments: Day is 0, Week 1, Month 2. The segmented control reports a list, of
  // which the first entry is kept, or -1 if the list is empty.
  int period = 0;
  double level = 0;
};
// Defined below TogglesState because make_unique needs the complete type.
std::unique_ptr<StateBase> Toggles::createState() const { return std::make_unique<TogglesState>(); }

TEST(Controls, ChipsTogglesSegmentsAndSlidersReportChoices) {
  Tester t;
  t.mount(make<Toggles>());
  EXPECT_TRUE(t.isSelected(byText("30 days")));
  t.tap(byText("60 days"));
  EXPECT_TRUE(t.isSelected(byText("60 days")));
  EXPECT_FALSE(t.isSelected(byText("30 days")));

  EXPECT_EQ(t.isChecked(byText("Agree")), false);
  t.tap(byText("Agree"));
  EXPECT_EQ(t.isChecked(byText("Agree")), true);
  // `on` starts out true, so a single tap switches it off.
  t.tap(byText("Alerts"));
  EXPECT_EQ(t.isChecked(byText("Alerts")), false);

  EXPECT_TRUE(t.isSelected(byText("Day")));
  t.tap(byText("Month"));
  EXPECT_TRUE(t.isSelected(byText("Month")));
  t.tap(byText("Month"));  // single choice without emptyAllowed: stays
  EXPECT_TRUE(t.isSelected(byText("Month")));

  // Ten divisions up to a maximum of 10 make steps of 1, so 3.4 snaps to 3.0.
  t.setValue(byKind(PrimitiveKind::Slider), 3.4);
  EXPECT_DOUBLE_EQ(t.valueOf(byKind(PrimitiveKind::Slider)), 3.0);
  // A value beyond the range is clamped to the maximum, so 42 ends up as 10.
  t.setValue(byKind(PrimitiveKind::Slider), 42);
  EXPECT_DOUBLE_EQ(t.valueOf(byKind(PrimitiveKind::Slider)), 10.0);
}

// The name belongs to the component and the count to its state, so a label such as "orders 1"
// reveals whether the state outlived a tab change.
class TabCounter final : public StatefulComponent {
 public:
  explicit TabCounter(std::string n) : name(std::move(n)) {}
  std::string name;
  std::unique_ptr<StateBase> createState() const override;
};
class TabCounterState final : public State<TabCounter> {
 public:
  Node build(BuildContext&) override {
    return TextButton(
        {.onPressed = [this] { setState([&] { ++n; }); }, .label = widget().name + " " + std::to_string(n)});
  }
  // Starts at 0 in each new state object, which is how a rebuilt tab gives itself away.
  int n = 0;
};
std::unique_ptr<StateBase> TabCounter::createState() const { return std::make_unique<TabCounterState>(); }

// The bar and the view are given no selected index of their own; they work together through the
// TabScope above both. Its length of 2 matches the two tabs and the two children, so the three
// must change together.
Node tabs(bool keepAlive) {
  return TabScope(
      {.length = 2,
       .child = Column({TabBar({.tabs = {{"Orders"}, {"Offers"}}}),
                        Expanded(TabView({.children = {make<TabCounter>("orders"), make<TabCounter>("offers")},
                                          .keepAlive = keepAlive}))})});
}

TEST(Controls, TabViewsKeepTabsAliveOrRebuildThemOnShow) {
  for (bool keepAlive : {true, false}) {
    SCOPED_TRACE(keepAlive);
    Tester t;
    t.mount(tabs(keepAlive));
    EXPECT_TRUE(t.isSelected(byText("Orders")));
    t.tap(byText("orders 0"));
    t.expectText("orders 1");
    // The second tab's content cannot be found before its tab is first shown.
    EXPECT_FALSE(t.exists(byText("offers 0")));
    t.tap(byText("Offers"));
    EXPECT_TRUE(t.isSelected(byText("Offers")));
    t.expectText("offers 0");
    // Holds in both runs. With keepAlive the orders state still exists at this point, but plain
    // finders do not see the content of a hidden tab.
    t.expectNoText("orders 1");
    t.tap(byText("Orders"));
    // A kept tab returns with its count of 1; otherwise a new state is created and counts from 0
    // again.
    t.expectText(keepAlive ? "orders 1" : "orders 0");
  }
}

TEST(Controls, FindersNarrowByDescendantAndAncestor) {
  Tester t;
  t.mount(Column({
      Box({.child = Row({Text("Save"), Icon("check")})}).withKey("first"),
      Box({.child = Row({Text("Save"), Icon("close")})}).withKey("second"),
  }));
  EXPECT_EQ(t.count(byText("Save")), 2);
  // The first argument sets the scope and the second what to look for inside it, so only the
  // "Save" in the second box counts.
  EXPECT_EQ(t.count(descendant(byKey("second"), byText("Save"))), 1);
  // Works upwards from the icon: only the first box encloses "check".
  EXPECT_EQ(t.count(ancestor(byIcon("check"), byKind(PrimitiveKind::Box))), 1);
  // find() needs exactly one match. Two "Save" texts make it throw, just as a missing text makes
  // tap() throw on the next line.
  EXPECT_THROW(t.find(byText("Save")), TesterError);
  EXPECT_THROW(t.tap(byText("Nowhere")), TesterError);
  EXPECT_EQ(t.textOf(byKey("first")), "Save");
}

TEST(Controls, LongPressRightClickAndDragReachTheirRegions) {
  Tester t;
  std::vector<std::string> seen;
  // The drag data is wrapped in an explicit std::string because the target unpacks it with
  // any_cast<std::string>, which accepts only that exact type. A bare literal would be stored as a
  // character pointer and the cast would throw.
  t.mount(Column({
      Gesture(
          {.onLongPress = [&] { seen.push_back("long"); }, .onSecondaryTap = [&](Offset) { seen.push_back("right"); }},
          Text("Card")),
      Dismissible({.onDismissed =
                       [&](DismissDirection d) {
                         seen.push_back(d == DismissDirection::EndToStart ? "swiped left" : "swiped right");
                       }},
                  SizedBox(300, 40, Text("Row"))),
      Draggable({.data = std::string("lead-7")}, Text("Lead")),
      DragTarget({.onAccept = [&](const std::any& a) { seen.push_back(std::any_cast<std::string>(a)); },
                  .builder = [](BuildContext&, bool hovering) { return Text(hovering ? "Drop here!" : "Won"); }}),
  }));
  t.longPress(byText("Card"));
  t.secondaryTap(byText("Card"));
  // The row is 300 wide, so 200 to the left is enough to dismiss it, reported as EndToStart.
  t.drag(byText("Row"), {-200, 0});
  t.drag(byText("Row"), {50, 0});  // too short: nothing
  t.dragTo(byText("Lead"), byText("Won"));
  EXPECT_EQ(seen, (std::vector<std::string>{"long", "right", "swiped left", "lead-7"}));
}

TEST(Controls, RefreshRunsItsTaskOnceAtATime) {
  Tester t;
  int runs = 0;
  // Keeps the refresh task pending until the test resolves it, so that the state in between can be
  // checked.
  Promise<void> gate;
  t.mount(Refresh({.onRefresh = [&]() -> Task<void> {
                    ++runs;
                    return gate.task();
                  }},
                  ListView({Text("item")})));
  t.pullToRefresh(byText("item"));
  auto& r = t.primitive(byKind(PrimitiveKind::Refresh));
  EXPECT_TRUE(r.refreshing());
  // A second pull while the first task is still pending must not start another, so `runs` stays at
  // 1.
  t.pullToRefresh(byText("item"));
  EXPECT_EQ(runs, 1);
  gate.resolve();
  t.pump();
  EXPECT_FALSE(r.refreshing());
}

}  // namespace
