// Input reported by a renderer (or the tester) on a primitive element: each
// event checks that the element takes input and runs the props' callbacks.
// A callback that throws is handed to the nearest error boundary, so that it
// never unwinds into the toolkit's signal handlers.

#include <algorithm>
#include <cmath>

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/form_controller.h"
#include "engine/ui/overlay.h"
#include "engine/ui/overlay_host.h"
#include "engine/ui/page_controller.h"
#include "engine/ui/primitive_element_owned.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/primitives/scrolling.h"
#include "engine/ui/scroll_controller.h"
#include "engine/ui/tab_controller.h"
#include "engine/ui/text_editing_controller.h"

namespace engine {

namespace {

// Called in a catch block: the boundary above takes the error, else it goes on.
void handlerFailed(Element& at) {
  // The bare throw rethrows the exception being handled, so this helper may only be called while a
  // catch handler is active; elsewhere it would end the program through std::terminate.
  if (!reportFault(at, std::current_exception())) throw;
}

// Depth-first search in reading order: a span's own onTap wins over its children's, and a span's
// children come before the next sibling. The result only tells found from not found; the 0 is no
// index. With spans A (no tap, child B tappable) and C (tappable), `out` becomes B's callback.
// When nothing is tappable, `out` is left as it was.
std::optional<int> firstSpanTap(const std::vector<TextSpan>& spans, Callback& out) {
  for (auto& s : spans) {
    if (s.onTap) {
      out = s.onTap;
      return 0;
    }
    // Tests whether the optional holds a value, so the returned 0 counts as found.
    if (firstSpanTap(s.children, out)) return 0;
  }
  return std::nullopt;
}

// Bound to `self` (a LifeOwner): not resumed once the element left the tree.
Task<void> chooseFromMenu(PrimitiveElement* self, std::vector<MenuEntry> items, ValueChanged<int> onSelected) {
  // Bound to a local first: GCC 12 double-frees temporaries inside a co_await expression.
  auto pending = showMenu(*self, std::move(items), self);
  auto chosen = co_await pending;
  // The test is on whether there is a choice, not on its number, so entry 0 is reported like the
  // others and a menu closed without a choice calls nothing.
  if (chosen && onSelected) onSelected(*chosen);
}

// Bound to nothing: it ends when the action ends, however it ends (also
// when the action's owner is gone: then with Cancelled), and `done` clears
// the busy marks. The action's failure goes where a detached task's goes.
Task<void> runAction(Action action, std::function<void()> done) {
  // Holds the failure until `done` has run. Both `action` and `done` are by-value parameters and
  // so live in the coroutine frame: a lambda passed as the action keeps its captures for as long
  // as the task it started is running here.
  std::exception_ptr failure;
  try {
    // Calling the action can itself throw before there is a task to await. It stands inside the
    // try so that the marks are cleared in that case too.
    auto running = action();
    co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  // Runs on success and failure alike, and before the rethrow; otherwise a failed action would
  // leave its element or key marked as running and later presses would be refused.
  done();
  if (failure) std::rethrow_exception(failure);
}

// Differs from runAction in that a failure is reported here and goes no further, so the refresh
// counts as ended either way and `done` is reached on both paths.
Task<void> runRefresh(std::function<Task<void>()> fn, std::function<void()> done) {
  try {
    auto running = fn();
    co_await running;
  } catch (...) {
    reportUncaughtError(std::current_exception());
  }
  done();
}

// Bound to the dismissible element: not resumed once it left the tree.
Task<void> confirmThenDismiss(const PrimitiveElement& self, std::function<Task<bool>(DismissDirection)> confirm,
                              DismissDirection d, ValueChanged<DismissDirection> onDismissed,
                              std::function<void(bool)> settled) {
  // `confirm` is a parameter held in the coroutine frame, so the callable outlives the question it
  // asks, even if the element's props are replaced meanwhile.
  auto asked = confirm(d);
  bool ok = co_await asked;
  if (ok && onDismissed) onDismissed(d);
  // Comes after onDismissed, and also runs when the answer was no, so that whoever reported the
  // swipe learns whether to finish it or to undo it.
  if (settled) settled(ok);
}

// Keeps `t` with the element; finished ones are dropped (their failures were
// already reported by the task itself).
void keep(std::vector<Task<void>>& tasks, Task<void> t) {
  // Clears finished tasks on each call, so the list does not grow with every use of the element. A
  // task that is already done when it arrives is not stored at all.
  std::erase_if(tasks, [](const Task<void>& x) { return x.isReady(); });
  if (!t.isReady()) tasks.push_back(std::move(t));
}

// Horizontal as the permitted direction covers both sideways swipes; otherwise the two must be
// equal. Allowed Horizontal with EndToStart passes, allowed StartToEnd with EndToStart does not.
bool allows(DismissDirection allowed, DismissDirection d) {
  if (allowed == d) return true;
  if (allowed == DismissDirection::Horizontal)
    return d == DismissDirection::StartToEnd || d == DismissDirection::EndToStart;
  return false;
}

}  // namespace

// Works in two passes: the first switch limits press-like kinds to one press a frame, the second
// does what the kind calls for. Where an `action` is set on a button, gesture or list tile, it
// replaces the plain callback. Callbacks are copied into a local before the call, because the call
// may lead to new props, and the copy must not vanish while it runs.
void PrimitiveElement::tap() try {
  if (!enabled()) return;
  switch (primitiveKind()) {
    case PrimitiveKind::Button:
    case PrimitiveKind::Chip:
    case PrimitiveKind::ListTile:
    case PrimitiveKind::Gesture:
    case PrimitiveKind::MenuItem:
      // One press a frame: two clicks faster than the window redraws (1 ms
      // apart) would both act on what the first has not yet changed.
      if (owned_->pressedAt == tree_->framesRun()) return;
      // A press at frame count 40 stores 40; a second one at 40 returns above, and one at 41
      // passes. The frame is requested because a callback that changes nothing might cause none,
      // and the count would then stay at 40 and block later presses.
      owned_->pressedAt = tree_->framesRun();
      tree_->requestFrame();
      break;
    default: break;
  }
  switch (primitiveKind()) {
    case PrimitiveKind::Button: {
      const auto& p = props<ButtonProps>();
      if (p.action) {
        startAction(p.action);
        break;
      }
      auto fn = p.onPressed;
      if (fn) fn();
      break;
    }
    case PrimitiveKind::Gesture: {
      const auto& p = props<GestureProps>();
      if (p.action) {
        // The break stands outside the test, so a gesture whose action is refused does not fall
        // back to onTap.
        if (!inRouteHoldingAction()) startAction(p.action);
        break;
      }
      if (busy()) break;  // its key's action runs
      auto fn = p.onTap;
      if (fn) fn();
      break;
    }
    case PrimitiveKind::Checkbox: {
      const auto& p = props<CheckboxProps>();
      // false → true → (mixed, when tristate) → false
      if (p.tristate && p.value == true) {
        toggled(false);  // the caller decides what mixed means; report "off"
      } else {
        // An empty value is read as false, so it reports true just as an unchecked box does.
        toggled(!p.value.value_or(false));
      }
      break;
    }
    case PrimitiveKind::Switch: toggled(!props<SwitchProps>().value); break;
    case PrimitiveKind::Radio: {
      auto fn = props<RadioProps>().onSelected;
      if (fn) fn();
      break;
    }
    case PrimitiveKind::Chip: {
      const auto& p = props<ChipProps>();
      // Choice and Filter chips put selection first: with both onSelected and an action set, they
      // toggle and the action is not run. The other variants try action, then onPressed, and
      // toggle only when neither is set.
      if ((p.variant == ChipVariant::Choice || p.variant == ChipVariant::Filter) && p.onSelected) {
        toggled(!p.selected);
      } else if (p.action) {
        startAction(p.action);
      } else if (p.onPressed) {
        auto fn = p.onPressed;
        fn();
      } else if (p.onSelected) {
        toggled(!p.selected);
      }
      break;
    }
    case PrimitiveKind::ListTile: {
      const auto& p = props<ListTileProps>();
      if (p.action) {
        startAction(p.action);
        break;
      }
      auto fn = p.onTap;
      if (fn) fn();
      break;
    }
    case PrimitiveKind::MenuItem: {
      auto fn = props<MenuItemProps>().onTap;
      if (fn) fn();
      break;
    }
    case PrimitiveKind::MenuButton: {
      const auto& p = props<MenuButtonProps>();
      ValueChanged<int> chosen = p.onSelected;
      if (p.action)
        chosen = [this, action = p.action](int i) {
          // Busy is asked when the choice is made, not when the menu opens, since an action may
          // have begun in between. The inner lambda binds the index by value, which turns an
          // action that takes an index into the argument-free one startAction expects.
          if (!busy()) startAction([action, i] { return action(i); });
        };
      keep(owned_->tasks, chooseFromMenu(this, p.items, std::move(chosen)));
      break;
    }
    case PrimitiveKind::Dropdown: {
      const auto& p = props<DropdownProps>();
      std::vector<MenuEntry> entries;
      // Disabled items are passed on too, marked as such. Leaving them out would shift the
      // numbers: with items A, B (disabled), C the menu must report 2 for C, as the index is
      // handed straight to onChanged or the action.
      for (auto& it : p.items) entries.push_back({it.label, {}, it.enabled});
      ValueChanged<int> chosen = p.onChanged;
      if (p.action)
        chosen = [this, action = p.action](int i) {
          if (!busy()) startAction([action, i] { return action(i); });
        };
      keep(owned_->tasks, chooseFromMenu(this, std::move(entries), std::move(chosen)));
      break;
    }
    case PrimitiveKind::TextField: {
      // Focus is asked for before onTap runs, and only if the field does not have it yet.
      if (focusNode() && !focusNode()->hasFocus()) tree_->requestFocusOn(this);
      auto fn = props<TextFieldProps>().onTap;
      if (fn) fn();
      break;
    }
    case PrimitiveKind::Text: {
      Callback fn;
      // A tap carries no position, so the first tappable span answers for the whole text.
      firstSpanTap(props<TextProps>().spans, fn);
      if (fn) fn();
      break;
    }
    case PrimitiveKind::Focus:
      if (focusNode()) tree_->requestFocusOn(this);
      break;
    default: break;
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::doubleTap() try {
  if (primitiveKind() == PrimitiveKind::Gesture) {
    auto fn = props<GestureProps>().onDoubleTap;
    if (fn) fn();
  }
} catch (...) {
  handlerFailed(*this);
}

// Only picks the callback in the switch and calls it in one place. It neither reads nor sets
// pressedAt, so a long press is not bound by the one-press-a-frame rule of tap().
void PrimitiveElement::longPress() try {
  if (!enabled()) return;
  Callback fn;
  switch (primitiveKind()) {
    case PrimitiveKind::Gesture: fn = props<GestureProps>().onLongPress; break;
    case PrimitiveKind::Button: fn = props<ButtonProps>().onLongPress; break;
    case PrimitiveKind::ListTile: fn = props<ListTileProps>().onLongPress; break;
    default: break;
  }
  if (fn) fn();
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::secondaryTap(Offset at) try {
  if (primitiveKind() != PrimitiveKind::Gesture) return;
  auto fn = props<GestureProps>().onSecondaryTap;
  if (fn) fn(at);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::hover(bool inside) try {
  if (primitiveKind() != PrimitiveKind::Gesture) return;
  auto fn = props<GestureProps>().onHover;
  if (fn) fn(inside);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::tapAt(Offset at) try {
  if (primitiveKind() != PrimitiveKind::Canvas) return;
  auto fn = props<CanvasProps>().onTapAt;
  if (fn) fn(at);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::hoverAt(std::optional<Offset> at) try {
  if (primitiveKind() != PrimitiveKind::Canvas) return;
  auto fn = props<CanvasProps>().onHover;
  if (fn) fn(at);
} catch (...) {
  handlerFailed(*this);
}

// Takes what the widget now shows, reduces it to what the field permits, stores that in the
// controller, and then corrects the widget if the two differ. Validation and onChanged come last,
// when the controller already holds the new text.
void PrimitiveElement::textEdited(TextEditValue value) try {
  if (primitiveKind() != PrimitiveKind::TextField) return;
  const auto& p = props<TextFieldProps>();
  if (!p.enabled || p.readOnly) {
    tree_->renderer().stateChanged(*this, StateChange::Text);  // the widget must show the old text again
    return;
  }
  TextEditingController* c = textController();
  if (!c) return;
  // Must be read before setValue: the filters compare against it, and so does the test for a
  // changed text further down.
  TextEditValue old = c->value();
  TextEditValue kept = value;
  if (!p.multiline && p.maxLines == 1) {
    // A single-line field keeps one line: pasted line breaks become spaces.
    std::replace(kept.text.begin(), kept.text.end(), '\n', ' ');
  }
  // Filters run in list order, each on the result of the one before but with the same `old`. The
  // length limit comes last, so it applies to what the filters produced and not to the raw input.
  for (const auto& f : p.filters) kept = f.apply(old, kept);
  if (p.maxLength > 0) kept = InputFilter::maxLength(p.maxLength).apply(old, kept);
  owned_->suppressText = true;
  c->setValue(kept);
  owned_->suppressText = false;
  // The widget still shows what was typed. Pasting "a\nb" into a single-line field keeps "a b",
  // which differs from `value`, so the renderer is told to show the controller's text. An edit
  // kept as it came needs no such round trip.
  if (!(kept == value)) tree_->renderer().stateChanged(*this, StateChange::Text);
  // A value whose text is the same, differing in some other part, neither validates nor calls
  // onChanged.
  if (kept.text != old.text) {
    if (p.autovalidate != AutovalidateMode::Disabled || (form_ && form_->mode != AutovalidateMode::Disabled))
      validate();
    auto fn = p.onChanged;
    if (fn) fn(kept.text);
  }
} catch (...) {
  handlerFailed(*this);
}

// Hands the text to onSubmitted and then moves the focus as the keyboard action asks: Next and
// Previous go to a neighbour, Newline keeps the focus, and other actions drop it. The action is
// copied first because the callback may replace the props.
void PrimitiveElement::submitted() try {
  if (primitiveKind() == PrimitiveKind::TextField) {
    const auto& p = props<TextFieldProps>();
    if (!p.enabled) return;
    KeyboardAction action = p.action;
    std::string text = textController() ? textController()->text() : std::string();
    auto fn = p.onSubmitted;
    if (fn) fn(text);
    // The callback may have removed this field, for example by leaving the page; the focus then no
    // longer is this element's business.
    if (!mounted()) return;
    if (action == KeyboardAction::Next) {
      tree_->moveFocus(true);
    } else if (action == KeyboardAction::Previous) {
      tree_->moveFocus(false);
    } else if (action != KeyboardAction::Newline && focusNode() && focusNode()->hasFocus()) {
      tree_->setFocus(nullptr);
    }
    return;
  }
  if (primitiveKind() == PrimitiveKind::AppBar) {
    const auto& p = props<AppBarProps>();
    auto fn = p.onSearchSubmitted;
    // Without a search controller there is no text to read, so the callback gets an empty string.
    if (fn) fn(p.searchController ? p.searchController->text() : std::string());
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::focusChanged(bool focused) try {
  FocusNode* n = focusNode();
  if (!n) return;
  if (focused) {
    tree_->setFocus(n);
  } else if (tree_->primaryFocus() == n) {
    tree_->setFocus(nullptr);
  }
} catch (...) {
  handlerFailed(*this);
}

// Offers the key to this element and then to its primitive ancestors, nearest first, until one
// takes it. True means the key was used and should go no further. Escape is looked at only after
// nobody on the way up has taken it, so an onKey handler can claim it before the top route is
// dismissed.
bool PrimitiveElement::keyPressed(const KeyEvent& key) try {
  for (PrimitiveElement* e = this; e; e = e->primitiveParent()) {
    if (e->primitiveKind() == PrimitiveKind::Focus) {
      auto fn = e->props<FocusProps>().onKey;
      if (fn && fn(key)) return true;
    }
    if (e->primitiveKind() == PrimitiveKind::TextField && key.key == "Enter" && !key.shift) {
      const auto& p = e->props<TextFieldProps>();
      // Plain Enter submits a one-line field. A field with several lines submits only if an action
      // was set: maxLines 3 with Unspecified lets the key travel on, maxLines 3 with Search
      // submits. Shift+Enter is excluded by the test above.
      if (!(p.multiline || p.maxLines != 1) || p.action != KeyboardAction::Unspecified) {
        e->submitted();
        return true;
      }
    }
  }
  if (key.key == "Escape") {
    // Taken even when the route stays open: it is not for the page below.
    if (tree_->overlay().hasRoutes()) {
      tree_->overlay().dismissTop();
      return true;
    }
  }
  return false;
} catch (...) {
  handlerFailed(*this);
  // A handler that threw counts as having taken the key, so the same press is not also acted on
  // elsewhere.
  return true;
}

void PrimitiveElement::scrolled(double offset, double maxExtent, double viewport) try {
  if (ScrollController* c = scrollController()) c->reportPosition(offset, maxExtent, viewport);
} catch (...) {
  handlerFailed(*this);
}

// Grows the built range and never shrinks it. With 20 built of 50, a request for 80 builds 50,
// while a request for 10 changes nothing. showItems is the counterpart that can also drop items.
void PrimitiveElement::requestItems(int count) try {
  int total = 0;
  if (primitiveKind() == PrimitiveKind::List)
    total = props<ListProps>().itemCount;
  else if (primitiveKind() == PrimitiveKind::Grid)
    total = props<GridProps>().itemCount;
  else
    return;
  int want = std::min(count, total);
  if (want > builtItems_) {
    builtItems_ = want;
    markNeedsBuild();
  }
} catch (...) {
  handlerFailed(*this);
}

// Sets the built range to the half-open window from `first` up to, but not including, `end`.
// Unlike requestItems it may move or shrink the range.
void PrimitiveElement::showItems(int first, int end) try {
  int total = 0;
  if (primitiveKind() == PrimitiveKind::List)
    total = props<ListProps>().itemCount;
  else if (primitiveKind() == PrimitiveKind::Grid)
    total = props<GridProps>().itemCount;
  else
    return;
  // `end` is clamped first because it is the upper limit for `first`, which keeps 0 <= first <=
  // end <= total. With 10 items, a report of 12 to 15 becomes 10 to 10, an empty window.
  end = std::clamp(end, 0, total);
  first = std::clamp(first, 0, end);
  windowedItems_ = true;
  // The same window reported again, as during small scroll steps, must not cause a rebuild.
  if (first == firstBuiltItem_ && end == builtItems_) return;
  firstBuiltItem_ = first;
  builtItems_ = end;
  markNeedsBuild();
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::laidOut(BoxConstraints constraints, Size size) try {
  if (primitiveKind() != PrimitiveKind::LayoutBuilder) return;
  // Building leads to layout, and layout reports back here. Stopping at equal constraints ends
  // that circle; without it each layout would ask for another build.
  if (constraints_ && *constraints_ == constraints) return;
  constraints_ = constraints;
  markNeedsBuild();
} catch (...) {
  handlerFailed(*this);
}

// Reports the wanted value and stores nothing: the control shows the new state once its owner
// passes changed props. tap() comes through here for checkboxes, switches and selectable chips, so
// both ways share one path.
void PrimitiveElement::toggled(bool v) try {
  if (!enabled()) return;
  switch (primitiveKind()) {
    case PrimitiveKind::Checkbox: {
      auto fn = props<CheckboxProps>().onChanged;
      if (fn) fn(v);
      break;
    }
    case PrimitiveKind::Switch: {
      const auto& p = props<SwitchProps>();
      if (p.action) {
        startAction([action = p.action, v] { return action(v); });
        break;
      }
      auto fn = p.onChanged;
      if (fn) fn(v);
      break;
    }
    case PrimitiveKind::Chip: {
      auto fn = props<ChipProps>().onSelected;
      if (fn) fn(v);
      break;
    }
    default: break;
  }
} catch (...) {
  handlerFailed(*this);
}

// Choice by index, without a menu being opened here. Where a list is indexed, the range is tested
// first in the same condition, so an index of -1 or one past the end returns before the element is
// read.
void PrimitiveElement::selectIndex(int i) try {
  switch (primitiveKind()) {
    case PrimitiveKind::Dropdown: {
      const auto& p = props<DropdownProps>();
      if (!enabled() || i < 0 || size_t(i) >= p.items.size() || !p.items[size_t(i)].enabled) return;
      if (p.action) {
        startAction([action = p.action, i] { return action(i); });
        break;
      }
      auto fn = p.onChanged;
      fn(i);
      break;
    }
    case PrimitiveKind::MenuButton: {
      const auto& p = props<MenuButtonProps>();
      if (!enabled() || i < 0 || size_t(i) >= p.items.size()) return;
      // As a choice from the open menu: the busy action, else the callback.
      if (p.action) {
        startAction([action = p.action, i] { return action(i); });
      } else if (p.onSelected) {
        auto fn = p.onSelected;
        fn(i);
      }
      break;
    }
    case PrimitiveKind::TabBar: {
      const auto& p = props<TabBarProps>();
      if (i < 0 || size_t(i) >= p.tabs.size()) return;
      auto fn = p.onTap;
      // The controller moves before onTap runs, so the callback sees the new index. `fn` was
      // copied earlier since the controller's listeners may cause new props.
      if (TabController* c = tabController()) c->setIndex(i);
      if (fn) fn(i);
      break;
    }
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar: {
      const auto& p = props<NavigationProps>();
      if (!enabled() || i < 0 || size_t(i) >= p.destinations.size()) return;
      auto fn = p.onSelected;
      fn(i);
      break;
    }
    case PrimitiveKind::Segmented: {
      const auto& p = props<SegmentedProps>();
      if (!enabled() || i < 0 || size_t(i) >= p.segments.size() || !p.segments[size_t(i)].enabled) return;
      // Works on a copy and only reports it; the props stay as they are. Multi-select from {0, 2}:
      // choosing 1 gives {0, 1, 2}, choosing 2 gives {0}. Single select from {0}: choosing 1 gives
      // {1}. Choosing the last selected segment clears it only if emptyAllowed, else nothing is
      // reported.
      std::vector<int> sel = p.selected;
      bool has = std::find(sel.begin(), sel.end(), i) != sel.end();
      if (p.multiSelect) {
        if (has) {
          if (sel.size() == 1 && !p.emptyAllowed) return;
          std::erase(sel, i);
        } else {
          sel.push_back(i);
          std::sort(sel.begin(), sel.end());
        }
      } else if (has) {
        if (!p.emptyAllowed) return;
        sel.clear();
      } else {
        sel = {i};
      }
      auto fn = p.onChanged;
      fn(sel);
      break;
    }
    case PrimitiveKind::Stepper: {
      const auto& p = props<StepperProps>();
      if (i < 0 || size_t(i) >= p.steps.size() || p.steps[size_t(i)].state == StepState::Disabled) return;
      auto fn = p.onStepTapped;
      if (fn) fn(i);
      break;
    }
    case PrimitiveKind::PageIndicator: {
      auto fn = props<PageIndicatorProps>().onDotTapped;
      if (fn) fn(i);
      break;
    }
    // No range test here, as pageChanged wraps or clamps the number itself.
    case PrimitiveKind::PageView: pageChanged(i); break;
    default: break;
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::valueChanged(double v, bool final) try {
  if (!enabled()) return;
  if (primitiveKind() == PrimitiveKind::Slider) {
    const auto& p = props<SliderProps>();
    double kept = sliderValue(p, v);
    // Both callbacks are copied before either runs, since onChanged may replace the props. At the
    // end of a drag they receive the same adjusted value, onChanged first.
    auto fn = p.onChanged;
    auto end = p.onChangeEnd;
    if (fn) fn(kept);
    if (final && end) end(kept);
  } else if (primitiveKind() == PrimitiveKind::Rating) {
    const auto& p = props<RatingProps>();
    double kept = std::clamp(v, 0.0, double(p.max));
    // Doubling, rounding and halving gives steps of one half: 3.3 becomes 6.6, then 7, then 3.5.
    // Without halves 3.3 becomes 3.
    kept = p.allowHalf ? std::round(kept * 2) / 2 : std::round(kept);
    auto fn = p.onChanged;
    if (fn) fn(kept);
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::refreshRequested() try {
  if (primitiveKind() != PrimitiveKind::Refresh || refreshing_) return;
  auto fn = props<RefreshProps>().onRefresh;
  if (!fn) return;
  // Set before the work starts, so that a second pull is refused and so that a refresh which ends
  // at once clears a flag that is already up. Setting it afterwards could leave it up for good.
  // The closing callback uses `this`, hence whileAlive.
  refreshing_ = true;
  tree_->renderer().stateChanged(*this, StateChange::Refreshing);
  keep(owned_->tasks, runRefresh(std::move(fn), whileAlive([this] {
                                   refreshing_ = false;
                                   tree_->renderer().stateChanged(*this, StateChange::Refreshing);
                                   tree_->requestFrame();
                                 })));
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::pageChanged(int page) try {
  if (primitiveKind() != PrimitiveKind::PageView) return;
  const auto& p = props<PageViewProps>();
  int count = int(p.pages.size());
  if (count == 0) return;
  // The remainder of a negative number is negative in C++, so count is added and the remainder
  // taken again. With 5 pages, -1 gives 4 and 5 gives 0 when looping; without looping they give 0
  // and 4.
  page = p.loop ? ((page % count) + count) % count : std::clamp(page, 0, count - 1);
  PageController* c = pageController();
  // Compared before reportPage hands the controller the new page, or the difference would be lost.
  // With no controller there is nothing to compare with, and each report counts as a change.
  bool changed = !c || c->page() != page;
  if (c) c->reportPage(page, count);
  auto fn = p.onPageChanged;
  if (changed && fn) fn(page);
} catch (...) {
  handlerFailed(*this);
}

// `settled` carries the outcome back to the reporter: false for a direction that is not permitted
// or a refused confirmation, true for a dismissal. With confirmDismiss the answer comes later,
// from the kept task.
void PrimitiveElement::swiped(DismissDirection d, std::function<void(bool)> settled) try {
  if (primitiveKind() != PrimitiveKind::Dismissible) return;
  const auto& p = props<DismissibleProps>();
  if (!allows(p.direction, d)) {
    if (settled) settled(false);
    return;
  }
  if (p.confirmDismiss) {
    keep(owned_->tasks, confirmThenDismiss(*this, p.confirmDismiss, d, p.onDismissed, std::move(settled)));
  } else {
    auto fn = p.onDismissed;
    if (fn) fn(d);
    if (settled) settled(true);
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::dragStarted() try {
  if (primitiveKind() != PrimitiveKind::Draggable) return;
  dragging_ = true;
  markNeedsBuild();
  auto fn = props<DraggableProps>().onDragStarted;
  if (fn) fn();
} catch (...) {
  handlerFailed(*this);
}

// Runs on the dragged element, with a null target when it was dropped on nothing. Data and
// onDragEnd are copied up front because the target's onAccept runs first and may change the tree.
// A target without willAccept takes everything.
void PrimitiveElement::dragEnded(PrimitiveElement* target) try {
  if (primitiveKind() != PrimitiveKind::Draggable) return;
  dragging_ = false;
  markNeedsBuild();
  std::any data = props<DraggableProps>().data;
  auto onEnd = props<DraggableProps>().onDragEnd;
  bool accepted = false;
  if (target && target->primitiveKind() == PrimitiveKind::DragTarget) {
    const auto& t = target->props<DragTargetProps>();
    if (!t.willAccept || t.willAccept(data)) {
      accepted = true;
      auto fn = t.onAccept;
      if (target->dragHovering_) {
        // An accepted drop also ends the hover, so the target is redrawn without its highlight
        // state before onAccept runs.
        target->dragHovering_ = false;
        target->markNeedsBuild();
      }
      if (fn) fn(data);
    }
  }
  if (onEnd) onEnd(accepted);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::dragOver(PrimitiveElement* draggable, bool entering) try {
  if (primitiveKind() != PrimitiveKind::DragTarget) return;
  bool hovering = false;
  if (entering && draggable && draggable->primitiveKind() == PrimitiveKind::Draggable) {
    const auto& t = props<DragTargetProps>();
    // Asks the same willAccept as the drop does, so only a target that would take the data shows
    // as hovered. Leaving makes this false, and a rebuild follows only if the flag changed.
    hovering = !t.willAccept || t.willAccept(draggable->props<DraggableProps>().data);
  }
  if (hovering != dragHovering_) {
    dragHovering_ = hovering;
    markNeedsBuild();
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::imageStateChanged(ImageLoadState state) try {
  if (primitiveKind() != PrimitiveKind::Image || state == imageState_) return;
  imageState_ = state;
  tree_->renderer().stateChanged(*this, StateChange::Image);
  markNeedsBuild();
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::datePicked(CalendarDate date) try {
  if (primitiveKind() != PrimitiveKind::DatePicker) return;
  const auto& p = props<DatePickerProps>();
  // Both limits are inclusive; a date outside is ignored, not moved to the nearest limit.
  if (date < p.first || p.last < date) return;
  auto fn = p.onChanged;
  if (fn) fn(date);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::rangePicked(DateRange range) try {
  if (primitiveKind() != PrimitiveKind::DatePicker) return;
  const auto& p = props<DatePickerProps>();
  // The two days may be picked in either order. Once they are sorted, testing the start against
  // `first` and the end against `last` covers the whole range, and a range that sticks out is
  // refused as a whole.
  if (range.end < range.start) std::swap(range.start, range.end);
  if (range.start < p.first || p.last < range.end) return;
  auto fn = p.onRangeChanged;
  if (fn) fn(range);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::timePicked(TimeOfDay time) try {
  if (primitiveKind() != PrimitiveKind::TimePicker) return;
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59) return;
  auto fn = props<TimePickerProps>().onChanged;
  if (fn) fn(time);
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::sheetExtentChanged(double fraction) try {
  if (primitiveKind() != PrimitiveKind::DraggableSheet) return;
  const auto& p = props<DraggableSheetProps>();
  double kept = std::clamp(fraction, p.min, p.max);
  // Compared after clamping, so dragging on past the limit stays quiet: with a max of 0.9, reports
  // of 1.2 and then 1.3 both give 0.9, and only the first is passed on. The renderer is told
  // directly, without a rebuild.
  if (kept != sheetExtent_) {
    sheetExtent_ = kept;
    tree_->renderer().stateChanged(*this, StateChange::Visual);
  }
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::deleteTapped() try {
  if (primitiveKind() != PrimitiveKind::Chip) return;
  auto fn = props<ChipProps>().onDeleted;
  if (fn) fn();
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::barrierTapped() try {
  if (primitiveKind() != PrimitiveKind::ModalRoute) return;
  const auto& p = props<ModalRouteProps>();
  // While an action runs inside the route, a tap beside it does not close it.
  if (!p.barrierDismissible || actionsRunning()) return;
  auto fn = p.onDismiss;
  if (fn) fn();
} catch (...) {
  handlerFailed(*this);
}

void PrimitiveElement::barrierClicked() {
  if (primitiveKind() != PrimitiveKind::ModalRoute) return;
  // Ignores clicks that come too soon after the route was mounted: the second click of a double
  // click on the button that opened it would otherwise land on the barrier and close it at once.
  // barrierTapped itself has no such delay.
  if (Clock::current().now() - owned_->openedAt < tree_->doubleClickTime()) return;
  barrierTapped();
}

// Marks the action as running, starts it, and unmarks it when it ends. Without a key the mark is
// on this element; with one it is in the tree's running keys, so that it does not depend on this
// element staying mounted. The nearest modal route above also counts the action, which is what
// holds back barrierTapped.
void PrimitiveElement::startAction(Action action) {
  if (!action || busy()) return;
  const std::string key = actionKey();
  PrimitiveElement* route = nullptr;
  for (PrimitiveElement* p = primitiveParent(); p && !route; p = p->primitiveParent())
    if (p->primitiveKind() == PrimitiveKind::ModalRoute) route = p;
  // Marked before the action's first step, so that a press that comes
  // before the next frame (or while it runs) is refused.
  auto keys = tree_->runningKeys();
  if (key.empty()) {
    owned_->busy = true;
    busyChanged();
  } else {
    keys->begin(key);
  }
  if (route) route->routeActionsChanged(+1);
  // The action may outlast both the element and the route, so each pointer is used only after its
  // own life token says it is alive. The key is ended in any case: it belongs to no element, and
  // leaving it set would block the next action with that key.
  auto done = [this, life = lifeToken(), route, routeLife = route ? route->lifeToken() : LifeToken(), keys, key] {
    if (!key.empty()) {
      keys->end(key);
    } else if (life.alive()) {
      owned_->busy = false;
      busyChanged();
    }
    if (route && routeLife.alive()) route->routeActionsChanged(-1);
  };
  // Detached instead of stored in `tasks`, so the action is not tied to the element and may finish
  // after it is gone.
  detach(runAction(std::move(action), std::move(done)));
}

// Runs an action under a key with no element involved. False means nothing was started: no action,
// an empty key, or one already running under that key. True means started, not finished.
bool ComponentTree::startKeyedAction(const std::string& key, Action action) {
  if (!action || key.empty() || actionKeyRunning(key)) return false;
  auto keys = runningKeys_;
  keys->begin(key);
  // Captures the key registry and not the tree, so ending the action does not reach through
  // `this`.
  detach(runAction(std::move(action), [keys, key] { keys->end(key); }));
  return true;
}

// Called by the Back button that visitAppBar in chrome.cc puts up while the bar is searching.
void PrimitiveElement::searchClosed() try {
  if (primitiveKind() != PrimitiveKind::AppBar) return;
  auto fn = props<AppBarProps>().onSearchClosed;
  if (fn) fn();
} catch (...) {
  handlerFailed(*this);
}

}  // namespace engine
