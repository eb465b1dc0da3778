// Controls that start work hold themselves busy from the press until the
// work ends; dialogs that await it stay open.

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "engine/async/promise.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// One gate per run of an action: the test decides when each run ends.
struct Runs {
  // Runs started so far; a refused press must leave it unchanged.
  int count = 0;
  // In order of starting: gates[0] ends the first run, and back() the latest one.
  std::deque<Promise<void>> gates;
  // Ends whatever still waits when the test is over. Gates the test has already resolved are
  // resolved again here, so resolve() has to accept a second call.
  ~Runs() {
    for (auto& g : gates) g.resolve();
  }
  // The returned action captures this, so the Runs must outlive the controls that hold it. The
  // tests declare it before their Tester, which is therefore destroyed first.
  Action action() {
    return [this]() -> Task<void> {
      // This lambda is a plain function that returns a task, not a coroutine, so the count and the
      // gate are in place as soon as the action has been called.
      ++count;
      gates.emplace_back();
      return gates.back().task();
    };
  }
};

// Puts the same action behind each kind of control. The press step tries to start it twice, after
// which one run must be counted and the control must be busy and disabled. Ending that run has to
// make it usable again.
TEST(BusyAction, EachPressKindRunsOnceForTwoTapsInAFrameAndRefusesTapsWhileBusy) {
  struct Case {
    const char* name;
    // Wraps the action in a control, adapting it where the control hands over a value: the menu's
    // and drop-down's int and the switch's bool are dropped.
    std::function<Node(Action)> control;
    std::function<void(Tester&)> press;  // two presses before any frame
  };
  const std::vector<Case> cases = {
      {"button", [](Action a) { return FilledButton({.action = a, .label = "Go"}); },
       [](Tester& t) { t.tapTwice(byText("Go")); }},
      {"chip", [](Action a) { return Chip({.label = "Go", .action = a}); },
       [](Tester& t) { t.tapTwice(byText("Go")); }},
      {"list tile", [](Action a) { return ListTile({.title = Text("Go"), .action = a}); },
       [](Tester& t) { t.tapTwice(byText("Go")); }},
      {"menu button",
       [](Action a) {
         return MenuButton({.items = {{.label = "Go"}}, .action = [a](int) { return a(); }, .tooltip = "More"});
       },
       [](Tester& t) {
         // Opens the menu, picks the item and then tries to open the menu again while the item's
         // action runs.
         t.tap(byTooltip("More"));
         t.tap(byText("Go"));
         t.tap(byTooltip("More"));  // no menu while the chosen item runs
         // The text "Go" is found in the open menu, not on the button, so its absence shows that
         // the menu did not open.
         EXPECT_FALSE(t.exists(byText("Go")));
       }},
      // The test kit's choice runs the item's action as the menu's would.
      {"menu button (select)",
       [](Action a) {
         return MenuButton({.items = {{.label = "Go"}}, .action = [a](int) { return a(); }, .tooltip = "More"});
       },
       [](Tester& t) {
         t.select(byTooltip("More"), "Go");
         t.select(byTooltip("More"), "Go");  // refused while the first runs
       }},
      {"gesture", [](Action a) { return Gesture({.action = a}, Text("Go")); },
       [](Tester& t) { t.tapTwice(byText("Go")); }},
      {"switch", [](Action a) { return Switch({.action = [a](bool) { return a(); }, .label = "Go"}); },
       [](Tester& t) { t.tapTwice(byText("Go")); }},
      {"drop-down",
       [](Action a) {
         return Dropdown({.items = {{.label = "One"}}, .action = [a](int) { return a(); }, .label = "Go"});
       },
       [](Tester& t) {
         t.select(byFieldLabel("Go"), "One");
         t.select(byFieldLabel("Go"), "One");  // refused while the first runs
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so the counts below start from 0.
    Runs runs;
    Tester t;
    t.mount(c.control(runs.action()));
    // The finder must match the control itself after the press. A closed menu shows no "Go", so
    // both menu cases are found by tooltip, and the drop-down by its field label.
    const Finder control = std::string(c.name).starts_with("menu button") ? byTooltip("More")
                           : std::string(c.name) == "drop-down"           ? byFieldLabel("Go")
                                                                          : byText("Go");
    c.press(t);
    EXPECT_EQ(runs.count, 1);
    EXPECT_TRUE(t.isBusy(control));
    EXPECT_FALSE(t.isEnabled(control));
    // Asks for a busy target and presses it; the count checked next shows that the press started
    // nothing.
    t.tapWhileBusy(control);
    EXPECT_EQ(runs.count, 1);
    runs.gates.back().resolve();
    // The control learns during this pump that its action has ended, and becomes free again.
    t.pump();
    EXPECT_FALSE(t.isBusy(control));
    EXPECT_TRUE(t.isEnabled(control));
    // Throws on a free control, so a test cannot mistake an ordinary press for a refused one.
    EXPECT_THROW(t.tapWhileBusy(control), TesterError);
  }
}

// A plain press acts once a frame: the second click of two faster than the
// window redraws would act on what the first has not changed yet (a step
// counter would skip a step).
TEST(BusyAction, ABusyLabelIsReadWhileTheActionRuns) {
  Runs runs;
  Tester t;
  // A rebuild would make a new Action around the same Runs, so the count and the gates carry on.
  t.mount(Builder([&](BuildContext&) {
    return FilledButton({.action = runs.action(), .label = "Post for 24 hours", .busyLabel = "Posting…"});
  }));
  t.tap(byText("Post for 24 hours"));
  t.pump();
  EXPECT_TRUE(t.exists(byText("Posting…")));
  // The busy label takes the place of the usual one and is not shown beside it.
  EXPECT_FALSE(t.exists(byText("Post for 24 hours")));
  runs.gates.front().resolve();
  t.pump();
  EXPECT_TRUE(t.exists(byText("Post for 24 hours")));
}

TEST(BusyAction, APlainPressActsOnceUntilTheNextFrame) {
  int steps = 0;
  Tester t;
  // Three kinds of control with plain callbacks instead of tasks, so there is no running work to
  // hold them; what limits them is the frame.
  t.mount(Builder([&](BuildContext&) {
    return Column({FilledButton({.onPressed = [&] { ++steps; }, .label = "Continue"}),
                   ListTile({.title = Text("Row"), .onTap = [&] { ++steps; }}),
                   Tappable([&] { ++steps; }, Text("Card"))});
  }));
  for (const char* control : {"Continue", "Row", "Card"}) {
    SCOPED_TRACE(control);
    // The three controls share one counter, so it goes back to 0 before each is tried.
    steps = 0;
    // Both taps fall before a frame is drawn, so the second is dropped and steps is 1, not 2.
    t.tapTwice(byText(control));
    EXPECT_EQ(steps, 1);
    t.tap(byText(control));  // a frame has been drawn since
    EXPECT_EQ(steps, 2);
  }
}

TEST(BusyAction, AFailedActionFreesItsButtonAndReportsTheFailure) {
  std::vector<std::string> reported;
  // The handler is global, so the one it replaces is kept to be put back at the end.
  auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { reported.push_back(describeException(e)); });
  Promise<void> gate;
  Tester t;
  t.mount(FilledButton({.action = [&] { return gate.task(); }, .label = "Save"}));
  t.tap(byText("Save"));
  EXPECT_TRUE(t.isBusy(byText("Save")));
  // The task ends by throwing. The button has to be freed as after a success, and the exception,
  // which no caller awaits, goes to the uncaught error handler.
  gate.reject(std::make_exception_ptr(std::runtime_error("no network")));
  t.pump();
  EXPECT_FALSE(t.isBusy(byText("Save")));
  // Compares the whole list, so a failure reported twice would fail the test as well.
  EXPECT_EQ(reported, std::vector<std::string>{"no network"});
  // The test's handler refers to the local vector reported, so it must be replaced before that
  // vector is destroyed.
  setUncaughtErrorHandler(previous);
}

// A list whose rows are rebuilt (here: each build makes new keys for its
// rows, as a list reloaded after every action does).
class Products final : public StatefulComponent {
 public:
  explicit Products(Runs* runs) : runs(runs) {}
  // Not owned: the test's Runs must outlive the page, since each build and each press goes through
  // it.
  Runs* runs;
  std::unique_ptr<StateBase> createState() const override;
};

class ProductsState final : public State<Products> {
 public:
  Node build(BuildContext&) override {
    // A new number on each build turns the row keys A1 and B1 into A2 and B2, so no row matches
    // its old element. A busy mark kept in the button's element would be lost; the unchanged
    // actionKey, such as boost/A, is what carries it over.
    ++generation_;
    std::vector<Node> rows;
    for (const char* name : {"A", "B"}) {
      rows.push_back(Row({Text(name), TonalButton({.action = widget().runs->action(),
                                                   .label = std::string("Boost ") + name,
                                                   .actionKey = std::string("boost/") + name})})
                         .withKey(std::string(name) + std::to_string(generation_)));
    }
    // Changes no field: asking for a rebuild is enough, because build itself makes the new keys.
    rows.push_back(FilledButton({.onPressed = [this] { setState(); }, .label = "Reload"}));
    return Column(std::move(rows));
  }
  int generation_ = 0;
};
std::unique_ptr<StateBase> Products::createState() const { return std::make_unique<ProductsState>(); }

TEST(BusyAction, AKeyedActionHoldsItsRowBusyAcrossRebuildsAndLeavesOtherKeysFree) {
  Runs runs;
  Tester t;
  t.mount(make<Products>(&runs));
  // The two taps start a single run, which takes gates[0].
  t.tapTwice(byText("Boost A"));
  t.tap(byText("Reload"));  // new elements for both rows
  EXPECT_TRUE(t.isBusy(byText("Boost A")));
  EXPECT_FALSE(t.isBusy(byText("Boost B")));
  t.tapWhileBusy(byText("Boost A"));
  // Another key, so this starts the second run at once and takes gates[1].
  t.tap(byText("Boost B"));
  // One run for each row; the second tap on Boost A and the one made while it was busy added
  // nothing.
  EXPECT_EQ(runs.count, 2);
  // Ends the run of Boost A alone, so Boost B must stay busy.
  runs.gates[0].resolve();
  t.pump();
  EXPECT_FALSE(t.isBusy(byText("Boost A")));
  EXPECT_TRUE(t.isBusy(byText("Boost B")));
}

// One change of a settings page at a time: its switches, its drop-down, its
// rows and its tap regions share one key. Each hands its action the value
// chosen, keeps its value and its name while busy, and a tap region's plain
// tap waits for the key too.
TEST(BusyAction, EveryKindOfControlTakesAKeyAndKeepsItsValueAndNameWhileBusy) {
  Runs runs;
  // What each started action was handed, in order; a refused press leaves no entry.
  std::vector<std::string> chosen;
  int plainTaps = 0;
  auto run = [&](std::string what) {
    chosen.push_back(std::move(what));
    // The first call makes an Action and the second runs it, which counts the run and opens its
    // gate.
    return runs.action()();
  };
  Tester t;
  // Seven controls share the key "settings". The last button has a key of its own and shows that
  // the mark does not spread to other keys.
  t.mount(Column({
      Switch({.value = false,
              .action = [&](bool on) { return run(on ? "switch on" : "switch off"); },
              .actionKey = "settings",
              .semantics = {.label = "Auto-post"}}),
      DropdownOf<std::string>({.items = {{"on_payment", "When paid"}, {"on_delivery", "When delivered"}},
                               .value = "on_payment",
                               .action = [&](std::string v) { return run(v); },
                               .actionKey = "settings",
                               .label = "Recognize"}),
      ListTile({.title = Text("Row"), .action = [&] { return run("row"); }, .actionKey = "settings"}),
      Gesture({.action = [&] { return run("card"); }, .actionKey = "settings"}, Text("Card")),
      Gesture({.onTap = [&] { ++plainTaps; }, .actionKey = "settings"}, Text("Logo")),
      Chip({.label = "Chip", .action = [&] { return run("chip"); }, .actionKey = "settings"}),
      MenuButton({.items = {{.label = "Go"}},
                  .action = [&](int) { return run("menu"); },
                  .actionKey = "settings",
                  .tooltip = "More"}),
      FilledButton({.action = [&] { return run("other"); }, .label = "Other", .actionKey = "other"}),
  }));
  // One finder for each of the seven sharing the key; Other is left out because it must stay free.
  const std::vector<Finder> controls = {bySemanticsLabel("Auto-post"),
                                        byFieldLabel("Recognize"),
                                        byText("Row"),
                                        byText("Card"),
                                        byText("Logo"),
                                        byText("Chip"),
                                        byTooltip("More")};
  // The switch is off, so a press asks for true and records "switch on". The second tap finds the
  // key taken.
  t.tapTwice(bySemanticsLabel("Auto-post"));
  EXPECT_EQ(chosen, std::vector<std::string>{"switch on"});
  for (const Finder& f : controls) {
    SCOPED_TRACE(f.description());
    EXPECT_TRUE(t.isBusy(f));
    t.tapWhileBusy(f);
  }
  // Unlike a tap made with tapWhileBusy, a selection on a busy drop-down is dropped quietly; the
  // count below shows that it started nothing.
  t.select(byFieldLabel("Recognize"), "When delivered");
  EXPECT_EQ(runs.count, 1);
  EXPECT_EQ(plainTaps, 0);
  EXPECT_EQ(t.isChecked(bySemanticsLabel("Auto-post")), std::optional<bool>(false));  // until the page says so
  // Read from the render element, to show that being busy has not altered the name given to
  // assistive tools.
  EXPECT_EQ(t.find(bySemanticsLabel("Auto-post")).renderElement()->semanticLabel(), "Auto-post");
  EXPECT_FALSE(t.isBusy(byText("Other")));

  // Only the switch's action has run, so this one gate frees the whole group.
  runs.gates.back().resolve();
  t.pump();
  for (const Finder& f : controls) EXPECT_TRUE(t.isEnabled(f)) << f.description();
  // A plain tap waits for the key but does not take it, so the drop-down is still free for the
  // next line.
  t.tap(byText("Logo"));
  t.select(byFieldLabel("Recognize"), "When delivered");
  // The typed drop-down hands over the item's value, "on_delivery", and not its label or its
  // index.
  EXPECT_EQ(chosen, (std::vector<std::string>{"switch on", "on_delivery"}));
  EXPECT_EQ(plainTaps, 1);
}

// A part of the page that shows the work of a key runs builds with it.
TEST(BusyAction, AnActionKeyBuilderShowsWhileItsKeyRuns) {
  Runs runs;
  int builds = 0;
  Tester t;
  // Both buttons draw on the same Runs and differ in their key; the builder follows "start" alone.
  t.mount(Column({FilledButton({.action = runs.action(), .label = "Start", .actionKey = "start"}),
                  FilledButton({.action = runs.action(), .label = "Elsewhere", .actionKey = "elsewhere"}),
                  make<ActionKeyBuilder>("start", [&](BuildContext&, bool running) {
                    ++builds;
                    return running ? Text("Starting…") : Text("Idle");
                  })}));
  t.expectText("Idle");
  t.tap(byText("Elsewhere"));  // another key: nothing to build again
  EXPECT_EQ(builds, 1);
  t.tap(byText("Start"));
  // No pump is needed in between: the tap already brings the frame that shows the change.
  t.expectText("Starting…");
  // The latest gate belongs to Start, as Elsewhere was pressed first. The gate of Elsewhere stays
  // open until the Runs is destroyed.
  runs.gates.back().resolve();
  t.pump();
  t.expectText("Idle");
  // One build on mounting, one when the key starts to run and one when it ends.
  EXPECT_EQ(builds, 3);
}

// The key's mark ends with the action even when the action's owner (the
// page) is gone before it ends.
class Owner final : public StatefulComponent {
 public:
  explicit Owner(Promise<void>* gate) : gate(gate) {}
  // Not owned; the gate lives in the test and has to outlast the page, as it is resolved after the
  // page has gone.
  Promise<void>* gate;
  std::unique_ptr<StateBase> createState() const override;
};

class OwnerState final : public State<Owner> {
 public:
  // Reads the component before it waits and touches no member afterwards, since the state may be
  // freed while the gate is still open.
  Task<void> save() {
    auto waiting = widget().gate->task();
    co_await waiting;
  }
  Node build(BuildContext&) override {
    // The same key as the Other button in the holder, so a press here makes that one busy too.
    return FilledButton({.action = [this] { return save(); }, .label = "Save", .actionKey = "save"});
  }
};
std::unique_ptr<StateBase> Owner::createState() const { return std::make_unique<OwnerState>(); }

class Holder final : public StatefulComponent {
 public:
  explicit Holder(Promise<void>* gate) : gate(gate) {}
  Promise<void>* gate;
  std::unique_ptr<StateBase> createState() const override;
};

class HolderState final : public State<Holder> {
 public:
  Node build(BuildContext&) override {
    // Leaving replaces Owner with a Text, which drops its state while save() still waits. Other
    // stays in the tree with the same key and so shows whether the key is still held; the test
    // never starts its own action.
    return Column({shown_ ? make<Owner>(widget().gate) : Text("gone"),
                   FilledButton({.action = [] { return ready(); }, .label = "Other", .actionKey = "save"}),
                   TextButton({.onPressed = [this] { setState([this] { shown_ = false; }); }, .label = "Leave"})});
  }
  bool shown_ = true;
};
std::unique_ptr<StateBase> Holder::createState() const { return std::make_unique<HolderState>(); }

TEST(BusyAction, AKeyedActionEndsWhenItsOwnerIsGone) {
  Promise<void> gate;
  Tester t;
  t.mount(make<Holder>(&gate));
  // Starts save(), which stays suspended until the gate is resolved further down.
  t.tap(byText("Save"));
  EXPECT_TRUE(t.isBusy(byText("Other")));  // one key, one thing: both buttons wait
  t.tap(byText("Leave"));
  t.expectText("gone");
  // The page is gone but its work is not over: the mark follows the action and not the button that
  // started it.
  EXPECT_TRUE(t.isBusy(byText("Other")));
  gate.resolve();
  // Lets the end of the action reach the key, which frees the button that is left.
  t.pump();
  EXPECT_FALSE(t.isBusy(byText("Other")));
}

// A dialog whose Save runs a request, then closes with its answer.
Task<void> saveInDialog(BuildContext& c, Promise<void>* gate, std::optional<std::optional<int>>* result, bool sheet) {
  // The callbacks use d, the context of the dialog itself, so that pop() closes the dialog and not
  // the page beneath it.
  auto content = [gate](BuildContext& d) {
    return Column({Text("Edit"), TextButton({.onPressed = [&d] { Navigator::of(d).pop(); }, .label = "Cancel"}),
                   FilledButton({.action = [gate, &d]() -> Task<void> {
                                   auto waiting = gate->task();
                                   // The line after this uses d again, so the dialog must still be
                                   // open when the wait ends. That holds because a running action
                                   // keeps it from being closed.
                                   co_await waiting;
                                   Navigator::of(d).pop(1);
                                 },
                                 .label = "Save"})});
  };
  // Both calls give the same kind of task, so one path awaits either form.
  auto shown = sheet ? showModalBottomSheet<int>(c, content) : showDialog<int>(c, content);
  *result = co_await shown;
}

TEST(BusyAction, ADialogOrSheetStaysOpenWhileItsActionRuns) {
  for (bool sheet : {false, true}) {
    SCOPED_TRACE(sheet ? "sheet" : "dialog");
    Promise<void> gate;
    // The outer optional stays empty until the dialog has closed; the inner one is the answer it
    // closed with.
    std::optional<std::optional<int>> result;
    // Declared before the tester, like the gate and the result, so these outlive the tree whose
    // callbacks refer to them.
    Task<void> pending;
    Tester t;
    t.mount(Builder([&](BuildContext& c) {
      return Column(
          {FilledButton({.onPressed = [&] { pending = saveInDialog(c, &gate, &result, sheet); }, .label = "Open"}),
           Text("page")});
    }));
    t.tap(byText("Open"));
    t.pump(Millis(1000));
    t.tapTwice(byText("Save"));
    // The ways out are tried in turn while Save runs: Escape, back, the barrier and Cancel. None
    // may close the dialog.
    t.key("Escape");
    t.back();
    t.tap(byText("page"));  // the barrier
    // Cancel has a plain callback and no key, yet it is held too: while one action runs, the
    // dialog's other button waits with it.
    EXPECT_FALSE(t.isEnabled(byText("Cancel")));
    t.tapWhileBusy(byText("Cancel"));
    // Settling ends although the action still waits, so a dialog wrongly told to close would have
    // had time to go.
    t.pumpUntilSettled();
    t.expectText("Edit");
    EXPECT_FALSE(result.has_value());
    gate.resolve();
    t.pumpUntilSettled();
    ASSERT_TRUE(result.has_value());
    // The value given to pop() after the wait comes back through the awaited dialog.
    EXPECT_EQ(*result, std::optional<int>(1));

    // Once nothing runs, Escape closes it again.
    t.tap(byText("Open"));
    t.key("Escape");
    t.pumpUntilSettled();
    t.expectNoText("Edit");
  }
}

TEST(BusyAction, ABarrierIgnoresTheSecondClickOfTheDoubleClickThatOpenedItsDialog) {
  Task<void> pending;
  Tester t;
  // Fixes the time so the steps below have a known outcome: 150 ms lies within 400, while 150 +
  // 300 = 450 lies past it.
  t.tree().setDoubleClickTime(Millis(400));
  t.mount(Builder([&](BuildContext& c) {
    return Column({FilledButton({.onPressed =
                                     [&] {
                                       // The lambda captures nothing and takes the context as a
                                       // parameter. A coroutine keeps its parameters in its frame,
                                       // whereas captures would go with the temporary lambda once
                                       // this statement ends.
                                       pending = [](BuildContext& c) -> Task<void> {
                                         auto shown = showDialog<int>(c, [](BuildContext&) { return Text("Payment"); });
                                         co_await shown;
                                       }(c);
                                     },
                                 .label = "Record"}),
                   Text("page")});
  }));
  t.tap(byText("Record"));
  t.pump(Millis(150));
  t.tap(byText("page"));  // lands on the new barrier within the double-click time
  t.expectText("Payment");
  // Now 450 ms after the opening click, so the next tap on the barrier counts as a click of its
  // own and closes the dialog.
  t.pump(Millis(300));
  t.tap(byText("page"));
  t.pumpUntilSettled();
  t.expectNoText("Payment");
}

}  // namespace
