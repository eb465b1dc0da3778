#pragma once
// Tester: mounts a component headless with a fake clock, finds elements,
// acts like a user and reads what primitives show.
//
//   Tester tester;
//   tester.mount(make<LoginPage>());
//   tester.enterText(byFieldLabel("Password"), "secret");
//   tester.tap(byText("Sign In"));
//   tester.pumpUntilSettled();
//   EXPECT_TRUE(tester.exists(byText("Welcome Back")));
//
// Failed lookups and expectations throw TesterError with the finder's description.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/fake_clock.h"
#include "engine/testing/finder.h"
#include "engine/testing/headless_renderer.h"
#include "engine/ui/component_tree.h"

namespace engine {

struct TesterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Tester {
 public:
  explicit Tester(Size window = {1280, 720});
  ~Tester();
  Tester(const Tester&) = delete;
  Tester& operator=(const Tester&) = delete;

  void mount(Node app);
  void setWindowSize(Size size);  // re-lays out and rebuilds what depends on it
  FakeClock& clock() { return clock_; }
  ComponentTree& tree() { return *tree_; }
  HeadlessRenderer& renderer() { return renderer_; }

  // ---- finding ----
  std::vector<Element*> findAll(const Finder& f);
  Element& find(const Finder& f);                // exactly one match, else TesterError
  PrimitiveElement& primitive(const Finder& f);  // the match's render element
  bool exists(const Finder& f) { return !findAll(f).empty(); }
  int count(const Finder& f) { return int(findAll(f).size()); }
  // As exists, but stops at the first match: a poll that waits for a row
  // costs what lies before it in the tree, not the whole tree.
  bool existsSoon(const Finder& f);
  template <typename S>
  S& stateOf(const Finder& f) {
    auto* s = dynamic_cast<S*>(find(f).state());
    if (!s) throw TesterError("no state of the asked type at " + f.description());
    return *s;
  }

  // ---- acting (each runs a frame afterwards, like pump()) ----
  // Taps the nearest primitive at or above the match that takes taps; a tap
  // under an open modal route hits its barrier instead.
  void tap(const Finder& f);
  // Two taps with no frame between them: a double click faster than the
  // window redraws. A tap on a dialog's barrier within the double-click
  // time of its opening is ignored (advance the clock for a later one).
  void tapTwice(const Finder& f);
  // Taps a control that is busy (its action, or one in its dialog, runs):
  // a TesterError when it is not, so that the test presses while busy.
  void tapWhileBusy(const Finder& f);
  // The control at or above the match is busy or in a dialog whose action runs.
  bool isBusy(const Finder& f);
  void longPress(const Finder& f);
  void secondaryTap(const Finder& f);
  void hover(const Finder& f, bool inside = true);
  // Replaces the whole text of the field at or above the match (focusing it).
  void enterText(const Finder& f, const std::string& text);
  // The keyboard action of the field (Next moves focus, Done submits).
  void submit(const Finder& f);
  // Drags by `delta`: scroll views scroll, sliders move, dismissibles swipe,
  // sheets change extent, gesture regions see drag start/update/end.
  void drag(const Finder& f, Offset delta);
  // Drags a Draggable onto a DragTarget.
  void dragTo(const Finder& draggable, const Finder& target);
  // Scrolls the scroll view at or above the match by `delta` pixels.
  void scroll(const Finder& f, double delta);
  // Scrolls `scrollable` until `target` is built and inside its viewport.
  void scrollUntilVisible(const Finder& target, const Finder& scrollable, double step = 200);
  // A key press, to the focused primitive (bubbling up through Focus regions).
  bool key(const KeyEvent& key);
  bool key(const std::string& name) { return key(KeyEvent{name}); }
  // Back: closes the top modal route or pops the page stack.
  void back();
  void swipe(const Finder& f, DismissDirection direction);
  // Chooses an item of the drop-down (or menu button) at the match by its label.
  void select(const Finder& f, const std::string& itemLabel);
  void setValue(const Finder& f, double value);  // slider, rating
  void pickDate(const Finder& f, CalendarDate date);
  void pickRange(const Finder& f, DateRange range);
  void pickTime(const Finder& f, TimeOfDay time);
  void pullToRefresh(const Finder& f);

  // ---- time ----
  // Advances the fake clock by `by` (timers fire in order), runs ready GLib
  // events and resolved tasks, rebuilds and lays out.
  void pump(Millis by = Millis(0));
  // Pumps in 16 ms steps while frames, animations or timers due within
  // `timerWindow` are pending; false when still busy after `limit` of fake time.
  bool pumpUntilSettled(Millis timerWindow = Millis(500), Millis limit = Millis(30'000));
  // Pumps (and waits on real I/O through the GLib loop) until `done` holds;
  // TesterError after `realTimeLimit`.
  void pumpUntil(const std::function<bool()>& done, Millis realTimeLimit = Millis(5'000));

  // ---- reading ----
  std::string textOf(const Finder& f);
  std::string fieldText(const Finder& f);
  bool isEnabled(const Finder& f);
  bool isSelected(const Finder& f);                // chips, tabs, segments, radios, list tiles, nav destinations
  std::optional<bool> isChecked(const Finder& f);  // check box (nullopt: mixed), switch
  double valueOf(const Finder& f);                 // slider, rating, progress
  std::optional<std::string> errorTextOf(const Finder& f);
  bool hasFocus(const Finder& f);
  Rect rectOf(const Finder& f);
  // Throws TesterError unless exactly... at least one primitive shows `text`.
  void expectText(const std::string& text);
  void expectNoText(const std::string& text);
  // Every text shown (onstage), in tree order: for failure messages.
  std::vector<std::string> visibleTexts();
  std::string dump();  // the primitive tree, indented

 private:
  void frame();
  void press(const Finder& f);  // a tap without the frame after it
  void press(Element& found, const Finder& f);
  PrimitiveElement& fieldAt(const Finder& f);

  FakeClock clock_;
  std::unique_ptr<FakeClock::Scope> scope_;
  HeadlessRenderer renderer_;
  struct Scheduler;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ComponentTree> tree_;
  Size window_;
};

}  // namespace engine
