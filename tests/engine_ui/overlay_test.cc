// Dialogs, sheets, menus, floating messages and page stacks.

#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Opens a dialog and records what it resolved with.
class Asker final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// Shows the last outcome as text, which lets the test read results off the screen. Each button
// starts a coroutine that opens a route, waits for its result and then writes `answer` through
// setState.
class AskerState final : public State<Asker> {
 public:
  Node build(BuildContext& c) override {
    return Column({
        FilledButton({.onPressed = [this, &c] { task = ask(c); }, .label = "Ask"}),
        FilledButton({.onPressed = [this, &c] { sheetTask = sheet(c); }, .label = "Sheet"}),
        Text(answer),
    });
  }
  Task<void> ask(BuildContext& c) {
    // The task is made first: GCC 12 mishandles temporaries inside a co_await expression.
    auto asked = showDialog<bool>(c, [](BuildContext& d) {
      // Both actions pop through the dialog's own context `d`. The bool they pass becomes the
      // result of the showDialog<bool> task that `ask` is waiting for.
      return AlertDialog("Delete item?", "This cannot be undone.",
                         {TextButton({.onPressed = [&d] { Navigator::of(d).pop(false); }, .label = "Keep"}),
                          FilledButton({.onPressed = [&d] { Navigator::of(d).pop(true); }, .label = "Delete"})});
    });
    auto result = co_await asked;
    // An empty result means the dialog was closed without a value. It has to be told apart from a
    // popped false, so the optional is tested before it is dereferenced.
    setState([&] { answer = !result ? "dismissed" : (*result ? "yes" : "no"); });
  }
  Task<void> sheet(BuildContext& c) {
    auto shown = showModalBottomSheet<std::string>(c, [](BuildContext& d) {
      // The literal is wrapped because the sheet was opened for a std::string, and a bare literal
      // would be a const char*.
      return ListTile({.title = Text("Pick me"), .onTap = [&d] { Navigator::of(d).pop(std::string("picked")); }});
    });
    auto result = co_await shown;
    setState([&] { answer = result ? *result : "no sheet value"; });
  }
  // The running coroutines are kept here because the button callbacks return at once. Two fields
  // keep a new sheet from overwriting the dialog's task.
  Task<void> task, sheetTask;
  std::string answer = "none";
};
std::unique_ptr<StateBase> Asker::createState() const { return std::make_unique<AskerState>(); }

TEST(Overlay, DialogReturnsTheValuePoppedAndNothingWhenDismissed) {
  Tester t;
  t.mount(make<Asker>());

  t.tap(byText("Ask"));
  t.expectText("Delete item?");
  t.tap(byText("Delete"));
  t.pumpUntilSettled();
  t.expectNoText("Delete item?");
  t.expectText("yes");

  t.tap(byText("Ask"));
  t.tap(byText("Keep"));
  t.expectText("no");  // false is a value, not a dismissal

  t.tap(byText("Ask"));
  // A tap outside the dialog hits its barrier (once past the double-click time).
  t.pump(Millis(500));
  // The Sheet button lies under the open dialog, so this tap lands on the barrier. Had it gone
  // through, the sheet would have opened and the dialog's answer would not be "dismissed".
  t.tap(byText("Sheet"));
  t.expectText("dismissed");
  t.expectNoText("Delete item?");

  t.tap(byText("Ask"));
  t.key("Escape");
  t.expectText("dismissed");

  t.tap(byText("Sheet"));
  t.tap(byText("Pick me"));
  t.expectText("picked");
  t.tap(byText("Sheet"));
  // Going back closes the sheet without popping a string, which takes the fallback text in
  // `sheet`.
  t.back();
  t.expectText("no sheet value");
}

// Opened as not dismissible, a dialog or sheet closes only through its own actions.
TEST(Overlay, EscapeAndBackLeaveANonDismissibleRouteOpen) {
  for (bool sheet : {false, true}) {
    SCOPED_TRACE(sheet ? "sheet" : "dialog");
    // Two levels of optional: the outer one is filled once the task has finished, the inner one
    // tells whether a value was popped. A dismissal would therefore leave the outer filled and the
    // inner empty.
    std::optional<std::optional<int>> result;
    Task<void> pending;
    // The coroutine reaches `result` through this closure, so the lambda has to be a named local
    // that is still alive when the task resumes. Declared before the Tester, `result`, `pending`
    // and `waiter` are also destroyed after it. The awaited task is taken by value and so lives in
    // the coroutine's own frame.
    auto waiter = [&](Task<std::optional<int>> t) -> Task<void> { result = co_await t; };
    Tester t;
    t.mount(Builder([&](BuildContext& c) {
      return Column(
          {FilledButton(
               {.onPressed =
                    [&] {
                      // The same content serves both kinds of route, so the two rounds differ only
                      // in how the route is opened.
                      auto content = [](BuildContext& d) {
                        return Column({Text("Syncing"),
                                       TextButton({.onPressed = [&d] { Navigator::of(d).pop(7); }, .label = "Done"})});
                      };
                      pending = waiter(sheet ? showModalBottomSheet<int>(c, content, SheetOptions{.dismissible = false})
                                             : showDialog<int>(c, content, DialogOptions{.barrierDismissible = false}));
                    },
                .label = "Open"}),
           Text("page")});
    }));
    t.tap(byText("Open"));
    t.expectText("Syncing");
    t.key("Escape");
    t.back();
    t.tap(byText("page"));  // the barrier
    t.pumpUntilSettled();
    t.expectText("Syncing");
    // Still empty on the outer level: none of the three attempts has finished the task, not even
    // with a dismissal.
    EXPECT_FALSE(result.has_value());
    t.tap(byText("Done"));
    t.pumpUntilSettled();
    ASSERT_TRUE(result.has_value());
    // The route's own button still works and delivers its 7.
    EXPECT_EQ(*result, std::optional<int>(7));
    t.expectNoText("Syncing");
  }
}

TEST(Overlay, OpenDialogResolvesAsDismissedWhenTheTreeGoesAway) {
  // All of this stands outside the inner block, because the waiter writes `seen` while the Tester
  // is being destroyed at the end of that block.
  std::optional<std::optional<bool>> seen;
  auto waiter = [&](Task<std::optional<bool>> t) -> Task<void> { seen = co_await t; };
  Task<void> pending;
  {
    Tester t;
    t.mount(Builder([&](BuildContext& c) {
      return FilledButton(
          {.onPressed = [&] { pending = waiter(showDialog<bool>(c, [](BuildContext&) { return Text("Hi"); })); },
           .label = "Open"});
    }));
    t.tap(byText("Open"));
    t.expectText("Hi");
  }
  // The outer value shows that the coroutine was resumed and not left waiting; the empty inner one
  // shows that it saw a dismissal.
  ASSERT_TRUE(seen.has_value());
  EXPECT_FALSE(seen->has_value());
}

class Messenger final : public StatelessComponent {
 public:
  Node build(BuildContext& c) const override {
    return Column({
        FilledButton({.onPressed = [&c] { showFloatingMessage(c, {.text = "First"}); }, .label = "One"}),
        FilledButton({.onPressed =
                          [&c] {
                            // This message sets its own 2000 ms, whereas "First" gives no duration
                            // and runs on the default.
                            showFloatingMessage(c, {.text = "Second",
                                                    .duration = std::chrono::milliseconds(2000),
                                                    .action = FloatingMessageAction{"Undo", [] { ++undone; }}});
                          },
                      .label = "Two"}),
    });
  }
  // Static, so that the callback and the test can count without holding the component. Nothing
  // resets it: the test's expected 1 relies on a single tap on Undo.
  static inline int undone = 0;
};

TEST(Overlay, FloatingMessageReplacesThePreviousAndHidesAfterItsDuration) {
  Tester t;
  t.mount(make<Messenger>());
  t.tap(byText("One"));
  t.expectText("First");
  // The default display time is 4000 ms: the message is still there at 3999 and gone one
  // millisecond later.
  t.pump(std::chrono::milliseconds(3999));
  t.expectText("First");
  t.pump(std::chrono::milliseconds(1));
  t.expectNoText("First");

  t.tap(byText("One"));
  // "First" has used 3000 of its 4000 ms when it is replaced. The 1500 ms pumped below take its
  // old timer to 4500, past its end, while "Second" is at 1500 of 2000. The last 500 then finish
  // "Second".
  t.pump(std::chrono::milliseconds(3000));
  t.tap(byText("Two"));
  t.expectNoText("First");
  t.expectText("Second");
  // The first message's timer must not hide its replacement.
  t.pump(std::chrono::milliseconds(1500));
  t.expectText("Second");
  t.pump(std::chrono::milliseconds(500));
  t.expectNoText("Second");

  t.tap(byText("Two"));
  // Settling does not wait out a message's display time.
  t.pumpUntilSettled();
  t.expectText("Second");
  // Tapping the action runs its callback and also takes the message down before its time is up.
  t.tap(byText("Undo"));
  EXPECT_EQ(Messenger::undone, 1);
  t.expectNoText("Second");
}

class Stack2 final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// `names` is the single source of the stack. `build` turns each name into a page, `push` appends
// one and the pop callback removes the last, each through setState so that the page list is built
// again.
class Stack2State final : public State<Stack2> {
 public:
  Node build(BuildContext&) override {
    std::vector<Page> pages;
    for (auto& name : names) {
      // The name serves as the page's key, which identifies the page when the list is rebuilt. The
      // names used here are distinct, "Home" and "Details"; keep them so if pages are added.
      pages.push_back(
          {Key(name),
           Scaffold({.appBar = AppBar({.titleText = name}),
                     .body = Column({make<Counter2>(),
                                     FilledButton({.onPressed = [this] { push("Details"); }, .label = "Open"})})}),
           name});
    }
    // The callback decides whether a pop takes place. With one page left it returns false and
    // changes nothing, so the stack cannot become empty; otherwise it drops the top name and
    // returns true.
    return PageStack({.pages = pages, .onPop = [this](const Page& p, std::any result) {
                        if (names.size() <= 1) return false;
                        setState([&] { names.pop_back(); });
                        return true;
                      }});
  }
  void push(std::string n) {
    setState([&] { names.push_back(std::move(n)); });
  }
  std::vector<std::string> names{"Home"};

  // A counter with state of its own on each page, which shows whether a covered page is kept or
  // built afresh.
  class Counter2 final : public StatefulComponent {
   public:
    std::unique_ptr<StateBase> createState() const override;
  };
};
class Counter2State final : public State<Stack2State::Counter2> {
 public:
  Node build(BuildContext&) override {
    return TextButton({.onPressed = [this] { setState([&] { ++n; }); }, .label = "taps " + std::to_string(n)});
  }
  int n = 0;
};
// These definitions wait until here because make_unique needs the complete state classes, and
// Counter2State in turn needs the nested Counter2.
std::unique_ptr<StateBase> Stack2State::Counter2::createState() const { return std::make_unique<Counter2State>(); }
std::unique_ptr<StateBase> Stack2::createState() const { return std::make_unique<Stack2State>(); }

TEST(Overlay, PageStackShowsTheTopPageKeepsTheOthersAndPopsWithBack) {
  Tester t;
  t.mount(make<Stack2>());
  // Raises the count on the first page to 1. After the round trip a page created anew would read
  // "taps 0" again.
  t.tap(byText("taps 0"));
  EXPECT_FALSE(t.exists(byTooltip("Back")));  // the first page has nothing to go back to
  t.tap(byText("Open"));
  t.expectText("Details");
  // The covered page is offstage: not found, but still mounted with its state.
  t.expectNoText("Home");
  EXPECT_TRUE(t.exists(byText("taps 1").includingOffstage()));
  t.tap(byTooltip("Back"));
  t.expectText("Home");
  t.expectText("taps 1");
  t.expectNoText("Details");
}

TEST(Overlay, MenuButtonAndDropdownOpenMenusThatReportTheChoice) {
  Tester t;
  // -1 means that no choice was reported, since 0 is a valid item position.
  int chosen = -1;
  int changed = -1;
  t.mount(Column({MenuButton({.items = {{"Edit"}, {"Delete", "delete", true, true}},
                              .onSelected = [&](int i) { chosen = i; },
                              .tooltip = "More"}),
                  Dropdown({.items = {{"Kg"}, {"Litre"}}, .onChanged = [&](int i) { changed = i; }, .hint = "Unit"})}));
  t.tap(byTooltip("More"));
  t.tap(byText("Delete"));
  // The callbacks report the position in `items`, counted from 0: "Delete" is the second entry, as
  // is "Litre" below.
  EXPECT_EQ(chosen, 1);
  t.expectNoText("Edit");

  t.tap(byFieldLabel("Unit"));
  t.tap(byText("Litre"));
  EXPECT_EQ(changed, 1);
}

TEST(Overlay, DatePickerReturnsTheChosenDayWithinItsBounds) {
  Tester t;
  std::optional<CalendarDate> picked;
  Task<void> task;
  auto run = [&](BuildContext& c) -> Task<void> {
    auto shown = showDatePicker(c, {.initial = {2024, 5, 10}, .first = {2024, 1, 1}, .last = {2024, 12, 31}});
    picked = co_await shown;
  };
  t.mount(
      Builder([&](BuildContext& c) { return FilledButton({.onPressed = [&] { task = run(c); }, .label = "Date"}); }));
  t.tap(byText("Date"));
  t.pickDate(byKind(PrimitiveKind::DatePicker), {2025, 1, 2});  // outside: ignored
  t.pickDate(byKind(PrimitiveKind::DatePicker), {2024, 6, 1});
  t.tap(byText("OK"));
  // An empty value would mean that the picker gave no day; the assertion stops the test before the
  // dereference.
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, (CalendarDate{2024, 6, 1}));
}

}  // namespace
