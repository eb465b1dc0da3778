/*
 * Drives a UI tree without a display, for tests: it mounts an app, finds elements with finders,
 * acts on them as a user would and reads the result back. A finder is resolved to elements, a
 * search up or down the tree picks the primitive that handles the input, its handler is called
 * directly, and frame() then rebuilds and lays out until nothing is pending. Actions take the
 * first match, while find() and the readings built on it insist on exactly one. Time comes from a
 * fake clock that moves only when pumped, except in pumpUntil, which waits in real time. Nothing
 * can be found until mount() has given the tree a root.
 */
#include "engine/testing/tester.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_set>

#include "engine/async/main_loop.h"
#include "engine/ui/animation_controller.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/overlay_host.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/primitives/scrolling.h"
#include "engine/ui/scroll_controller.h"
#include "engine/ui/text_editing_controller.h"

namespace engine {

// Does nothing when asked for a frame: frame() polls framePending() instead, so rebuilding happens
// at points the test chooses.
struct Tester::Scheduler final : FrameScheduler {
  void scheduleFrame() override {}
};

namespace {

// Bounds the rebuild and layout loop in frame(), since a layout that schedules a new frame each
// time would otherwise spin forever.
constexpr int kMaxLayoutPasses = 25;

PrimitiveElement* asPrimitive(Element* e) {
  return e && e->kind() == ComponentKind::Primitive ? static_cast<PrimitiveElement*>(e) : nullptr;
}

// Tells where the upward search for a tap target stops. Whether the control is enabled plays no
// part, so a disabled button still receives the tap rather than letting it through to an ancestor.
bool takesTap(PrimitiveElement& p) {
  switch (p.primitiveKind()) {
    case PrimitiveKind::Button:
    case PrimitiveKind::Checkbox:
    case PrimitiveKind::Switch:
    case PrimitiveKind::Radio:
    case PrimitiveKind::Chip:
    case PrimitiveKind::MenuButton:
    case PrimitiveKind::MenuItem:
    case PrimitiveKind::Dropdown:
    case PrimitiveKind::TextField: return true;
    // A gesture that only listens for hovering or drags is passed over, so the search goes on to
    // an enclosing tap handler.
    case PrimitiveKind::Gesture: {
      const auto& g = p.props<GestureProps>();
      return g.onTap || g.action;
    }
    // A tile with only a long-press handler also counts, so a tap on it stops here and does not
    // reach whatever encloses the tile.
    case PrimitiveKind::ListTile: {
      const auto& t = p.props<ListTileProps>();
      return t.onTap || t.action || t.onLongPress;
    }
    case PrimitiveKind::Canvas: return bool(p.props<CanvasProps>().onTapAt);
    case PrimitiveKind::Text:
      for (auto& s : p.props<TextProps>().spans)
        if (s.onTap) return true;
      return false;
    default: return false;
  }
}

template <typename Pred>
PrimitiveElement* upFrom(Element& m, Pred pred) {
  // Starts at the primitive the element draws as, so the element itself can be the match; the
  // nearest ancestor wins.
  for (PrimitiveElement* p = m.renderElement(); p; p = p->primitiveParent())
    if (pred(*p)) return p;
  return nullptr;
}

template <typename Pred>
PrimitiveElement* downFrom(Element& m, Pred pred) {
  // Depth first, parents before children: the first match in tree order is returned. forEachChild
  // cannot be broken off, so once something is found the remaining siblings are merely skipped.
  if (auto* p = asPrimitive(&m); p && pred(*p)) return p;
  PrimitiveElement* found = nullptr;
  m.forEachChild([&](Element& c) {
    if (!found) found = downFrom(c, pred);
  });
  return found;
}

template <typename Pred>
PrimitiveElement* nearby(Element& m, Pred pred) {
  // Ancestors win over descendants: from a label inside a list, the list around it is taken before
  // anything further down is looked at.
  if (auto* p = upFrom(m, pred)) return p;
  return downFrom(m, pred);
}

// The kinds are copied into a vector that the lambda owns, because the array behind an
// initializer_list is gone by the time the predicate runs.
auto kindIs(std::initializer_list<PrimitiveKind> kinds) {
  std::vector<PrimitiveKind> ks(kinds);
  return [ks](PrimitiveElement& p) { return std::find(ks.begin(), ks.end(), p.primitiveKind()) != ks.end(); };
}

// An element counts as below itself here; a caller that needs a strict descendant has to rule out
// equality, as findAll does.
bool isBelow(Element* e, Element* ancestor) {
  for (Element* x = e; x; x = x->parent())
    if (x == ancestor) return true;
  return false;
}

// Visits `e` and what lies below it in order, with whether each is on stage,
// until `fn` says stop; true when it did.
bool walkUntil(Element& e, bool onstage, const std::function<bool(Element&, bool)>& fn) {
  // The element is reported before its children, with the state it inherited, so a hidden
  // Visibility is itself still on stage and only what it wraps is not.
  if (fn(e, onstage)) return true;
  if (auto* p = asPrimitive(&e)) {
    bool on = onstage;
    if (p->primitiveKind() == PrimitiveKind::Visibility && !p->props<VisibilityProps>().visible) on = false;
    // A negative shownChild() leaves every child on stage. Otherwise only the child with that
    // position among Slot::Children is: with 1 of three, the first and third go off stage.
    // Children in other slots are not counted and keep the parent's state.
    int shown = p->shownChild();
    int index = 0;
    for (const auto& c : p->children()) {
      bool childOn = on;
      if (c.slot == Slot::Children) {
        if (shown >= 0 && index != shown) childOn = false;
        ++index;
      }
      if (walkUntil(*c.element, childOn, fn)) return true;
    }
    return false;
  }
  bool stopped = false;
  // The short circuit keeps fn from being called again after a stop, as forEachChild itself runs
  // through all children.
  e.forEachChild([&](Element& c) { stopped = stopped || walkUntil(c, onstage, fn); });
  return stopped;
}

void walk(Element& e, bool onstage, const std::function<void(Element&, bool)>& fn) {
  // Never asks to stop, so the whole subtree is visited, off-stage parts included; callers filter
  // by the flag.
  walkUntil(e, onstage, [&](Element& x, bool on) {
    fn(x, on);
    return false;
  });
}

}  // namespace

// The fake clock is installed before the tree is built, and the scheduler exists before the tree
// takes a reference to it.
Tester::Tester(Size window) : window_(window) {
  scope_ = std::make_unique<FakeClock::Scope>(clock_);
  scheduler_ = std::make_unique<Scheduler>();
  tree_ = std::make_unique<ComponentTree>(renderer_, *scheduler_, window);
}

// The tree goes first, while the renderer and scheduler it refers to are still alive. The main
// loop is drained afterwards so that work left in it runs before the other members are destroyed.
Tester::~Tester() {
  tree_.reset();
  drainMainLoop();
}

void Tester::mount(Node app) {
  tree_->mount(std::move(app));
  frame();
}

// The size is kept here as well as given to the tree, because frame() passes window_ to the
// renderer on each layout.
void Tester::setWindowSize(Size size) {
  window_ = size;
  tree_->setWindowSize(size);
  frame();
}

// Layout may itself schedule a frame, for example when a LayoutBuilder learns its width or a lazy
// list its range, so the two alternate until layout leaves nothing pending. Layout runs at least
// once, which keeps rectangles current even when no rebuild was due. After the last allowed pass
// it returns without an error.
void Tester::frame() {
  for (int i = 0; i < kMaxLayoutPasses; ++i) {
    if (tree_->framePending()) tree_->runFrame();
    renderer_.layout(window_);
    if (!tree_->framePending()) return;
  }
}

// ---- finding ------------------------------------------------------------------------

std::vector<Element*> Tester::findAll(const Finder& f) {
  std::vector<Element*> out;
  Element* root = tree_->rootElement();
  if (!root) return out;
  std::vector<Element*> withinSet, aboveSet;
  if (f.within) withinSet = findAll(*f.within);
  std::unordered_set<Element*> aboveAncestors;
  // Collects the proper ancestors of all `above` matches once, so that the test for each visited
  // element is a single set lookup.
  if (f.above) {
    aboveSet = findAll(*f.above);
    for (Element* a : aboveSet)
      for (Element* x = a->parent(); x; x = x->parent()) aboveAncestors.insert(x);
  }
  walk(*root, true, [&](Element& e, bool onstage) {
    if (f.skipOffstage() && !onstage) return;
    if (!f.matches(e)) return;
    // The element must lie strictly below one of the `within` matches; a match does not contain
    // itself.
    if (f.within) {
      bool ok = false;
      for (Element* w : withinSet)
        if (w != &e && isBelow(&e, w)) ok = true;
      if (!ok) return;
    }
    if (f.above && !aboveAncestors.count(&e)) return;
    out.push_back(&e);
  });
  // A component and the primitive it draws as may both match (byKey on a
  // keyed primitive does not, but a text finder on a keyed Text does once).
  if (f.index() >= -1 && !out.empty()) {
    // An index of -1 means the last match and -2 means no choice at all. With three matches, -1
    // picks position 2, while an index of 3 gives an empty result rather than an error, which
    // find() then turns into one.
    int i = f.index() == -1 ? int(out.size()) - 1 : f.index();
    if (i >= int(out.size())) return {};
    return {out[size_t(i)]};
  }
  return out;
}

// Stops at the first match instead of collecting them all. That answers plain finders and index 0,
// which exist as soon as anything matches; nested finders and other indices need the full list and
// go through exists().
bool Tester::existsSoon(const Finder& f) {
  if (f.within || f.above || (f.index() != -2 && f.index() != 0)) return exists(f);
  Element* root = tree_->rootElement();
  return root && walkUntil(*root, true,
                           [&](Element& e, bool onstage) { return (onstage || !f.skipOffstage()) && f.matches(e); });
}

// Demands a unique match, so that a reading cannot silently come from the wrong one of several
// elements. The tree dump in the message shows what was there instead.
Element& Tester::find(const Finder& f) {
  auto all = findAll(f);
  if (all.empty()) throw TesterError("nothing found: " + f.description() + "\n" + dump());
  if (all.size() > 1)
    throw TesterError(std::to_string(all.size()) + " elements found for " + f.description() +
                      " (use .at(i), .first() or .last())");
  return *all.front();
}

PrimitiveElement& Tester::primitive(const Finder& f) {
  PrimitiveElement* p = find(f).renderElement();
  if (!p) throw TesterError("no primitive at " + f.description());
  return *p;
}

namespace {

// The lenient counterpart of find() for actions: with several matches the first in tree order is
// used.
Element& firstOf(Tester& t, const Finder& f) {
  auto all = t.findAll(f);
  if (all.empty()) throw TesterError("nothing found: " + f.description() + "\n" + t.dump());
  return *all.front();
}

}  // namespace

// ---- acting -------------------------------------------------------------------------

void Tester::tap(const Finder& f) {
  press(f);
  frame();
}

// Both presses land on what the first found, as a double click does, even
// when the first changes the label it was found by ("Posting…").
void Tester::tapTwice(const Finder& f) {
  // The element is looked up once and no frame runs between the presses, so the second reaches the
  // tree as it was before any rebuild caused by the first.
  Element& m = firstOf(*this, f);
  press(m, f);
  press(m, f);
  frame();
}

// Busy means that the tap target itself reports it, or that it sits in a route holding an action.
// The same upward search as in press() is used, so the answer concerns the control a tap would
// reach.
bool Tester::isBusy(const Finder& f) {
  PrimitiveElement* target = upFrom(firstOf(*this, f), [](PrimitiveElement& p) { return takesTap(p); });
  if (!target) throw TesterError("nothing takes taps at " + f.description());
  return target->busy() || target->inRouteHoldingAction();
}

// Fails when the control is idle, so a test of ignored or repeated taps cannot pass merely because
// the work had already ended.
void Tester::tapWhileBusy(const Finder& f) {
  if (!isBusy(f)) throw TesterError("not busy: " + f.description());
  tap(f);
}

void Tester::press(const Finder& f) { press(firstOf(*this, f), f); }

void Tester::press(Element& m, const Finder& f) {
  PrimitiveElement* hit = m.renderElement();
  // The finder may mean one item inside a primitive, such as an entry it draws itself. A negative
  // index means it does not, and the press is handled as an ordinary tap below.
  if (hit && f.item) {
    int i = f.item(*hit);
    if (i >= 0) {
      // An item behind the top route cannot be reached: the click lands on the route's barrier
      // instead.
      if (auto* top = tree_->overlay().topRouteElement(); top && !isBelow(hit, top)) {
        top->barrierClicked();
      } else {
        hit->selectIndex(i);
      }
      return;
    }
  }
  PrimitiveElement* target = upFrom(m, [](PrimitiveElement& p) { return takesTap(p); });
  PrimitiveElement* top = tree_->overlay().topRouteElement();
  // Falls back to the element's own primitive so that pressing plain content behind a route still
  // clicks the barrier; the error for a missing tap target comes only after that check.
  PrimitiveElement* probe = target ? target : hit;
  bool inMessage = false;
  for (PrimitiveElement* p = probe; p; p = p->primitiveParent())
    if (p->primitiveKind() == PrimitiveKind::FloatingMessage) inMessage = true;
  // Floating messages are exempt: they lie outside the top route, yet their buttons stay reachable
  // while it is open.
  if (top && probe && !isBelow(probe, top) && !inMessage) {
    top->barrierClicked();
  } else if (target) {
    // A canvas needs a position, and gets its centre in its own coordinates: (100, 50) for a box
    // of 200 by 100.
    if (target->primitiveKind() == PrimitiveKind::Canvas) {
      Rect r = renderer_.rectOf(*target);
      target->tapAt({r.width / 2, r.height / 2});
    } else {
      target->tap();
    }
  } else {
    throw TesterError("nothing takes taps at " + f.description());
  }
}

// Only primitives with a long-press handler stop the search, so a button without one is passed
// over in favour of a wrapper that has one.
void Tester::longPress(const Finder& f) {
  Element& m = firstOf(*this, f);
  PrimitiveElement* target = upFrom(m, [](PrimitiveElement& p) {
    switch (p.primitiveKind()) {
      case PrimitiveKind::Gesture: return bool(p.props<GestureProps>().onLongPress);
      case PrimitiveKind::Button: return bool(p.props<ButtonProps>().onLongPress);
      case PrimitiveKind::ListTile: return bool(p.props<ListTileProps>().onLongPress);
      default: return false;
    }
  });
  if (!target) throw TesterError("nothing takes long presses at " + f.description());
  target->longPress();
  frame();
}

void Tester::secondaryTap(const Finder& f) {
  Element& m = firstOf(*this, f);
  PrimitiveElement* target = upFrom(m, [](PrimitiveElement& p) {
    return p.primitiveKind() == PrimitiveKind::Gesture && p.props<GestureProps>().onSecondaryTap;
  });
  if (!target) throw TesterError("nothing takes right clicks at " + f.description());
  Rect r = renderer_.rectOf(*target);
  target->secondaryTap({r.width / 2, r.height / 2});
  frame();
}

void Tester::hover(const Finder& f, bool inside) {
  Element& m = firstOf(*this, f);
  PrimitiveElement* target = upFrom(m, [](PrimitiveElement& p) {
    return (p.primitiveKind() == PrimitiveKind::Gesture && p.props<GestureProps>().onHover) ||
           (p.primitiveKind() == PrimitiveKind::Canvas && p.props<CanvasProps>().onHover);
  });
  if (!target) throw TesterError("nothing takes hovering at " + f.description());
  if (target->primitiveKind() == PrimitiveKind::Canvas) {
    Rect r = renderer_.rectOf(*target);
    // Leaving a canvas is told by an empty position, since it has no separate enter and leave call
    // here.
    target->hoverAt(inside ? std::optional<Offset>(Offset{r.width / 2, r.height / 2}) : std::nullopt);
  } else {
    target->hover(inside);
  }
  frame();
}

// Accepts a finder for something inside the field, or for a wrapper around it; the enclosing field
// is preferred.
PrimitiveElement& Tester::fieldAt(const Finder& f) {
  Element& m = firstOf(*this, f);
  PrimitiveElement* field = nearby(m, kindIs({PrimitiveKind::TextField}));
  if (!field) throw TesterError("no text field at " + f.description());
  return *field;
}

void Tester::enterText(const Finder& f, const std::string& text) {
  PrimitiveElement& field = fieldAt(f);
  // Focus moves before the edit, as when a user clicks into the field and then types.
  if (field.focusNode() && !field.focusNode()->hasFocus()) tree_->requestFocusOn(&field);
  // Replaces the whole content rather than appending, with the caret at the end. The caret counts
  // code points, not bytes: \"né\" is three bytes in UTF-8 but puts it at 2.
  field.textEdited({text, TextSelection::collapsed(codePointCount(text))});
  frame();
}

void Tester::submit(const Finder& f) {
  fieldAt(f).submitted();
  frame();
}

// Finds the nearest ancestor that can be dragged and turns the delta into what that kind reports:
// a value, a swipe, an extent, a page or a scroll offset. A drag below a kind's threshold does
// nothing and is not an error.
void Tester::drag(const Finder& f, Offset delta) {
  Element& m = firstOf(*this, f);
  PrimitiveElement* target = upFrom(m, [](PrimitiveElement& p) {
    switch (p.primitiveKind()) {
      case PrimitiveKind::Slider:
      case PrimitiveKind::Dismissible:
      case PrimitiveKind::DraggableSheet:
      case PrimitiveKind::Scroll:
      case PrimitiveKind::List:
      case PrimitiveKind::PageView:
      case PrimitiveKind::CollapsingHeader: return true;
      case PrimitiveKind::Grid: return p.props<GridProps>().scrollable;
      case PrimitiveKind::Gesture: {
        const auto& g = p.props<GestureProps>();
        return g.onDragStart || g.onDragUpdate || g.onDragEnd;
      }
      default: return false;
    }
  });
  if (!target) throw TesterError("nothing takes drags at " + f.description());
  Rect r = renderer_.rectOf(*target);
  switch (target->primitiveKind()) {
    case PrimitiveKind::Slider: {
      const auto& p = target->props<SliderProps>();
      // The drag is scaled by the width: on a 200 wide slider from 0 to 10 standing at 3, a delta
      // of 50 gives 3 + 50 / 200 * 10 = 5.5. The floor of 1 avoids dividing by zero before the
      // slider has a width.
      double span = std::max(1.0, r.width);
      target->valueChanged(p.value + delta.x / span * (p.max - p.min), true);
      break;
    }
    case PrimitiveKind::Dismissible:
      // A sideways swipe needs 40% of the width and must be at least as long as the vertical part;
      // otherwise 40% of the height decides. On a 300 by 100 box, (130, 10) swipes towards the
      // end, (100, 0) does nothing, and (130, -200) swipes up.
      if (std::abs(delta.x) >= r.width * 0.4 && std::abs(delta.x) >= std::abs(delta.y))
        target->swiped(delta.x > 0 ? DismissDirection::StartToEnd : DismissDirection::EndToStart);
      else if (std::abs(delta.y) >= r.height * 0.4)
        target->swiped(delta.y > 0 ? DismissDirection::Down : DismissDirection::Up);
      break;
    case PrimitiveKind::DraggableSheet: {
      // The extent is a fraction of the parent's height, or of the window's without a parent.
      // Dragging up is negative and enlarges the sheet: -200 in a parent 800 high adds 0.25.
      double h = target->primitiveParent() ? renderer_.sizeOf(*target->primitiveParent()).height : window_.height;
      target->sheetExtentChanged(target->sheetExtent() - delta.y / std::max(1.0, h));
      break;
    }
    case PrimitiveKind::PageView: {
      bool horizontal = target->props<PageViewProps>().axis == Axis::Horizontal;
      double d = horizontal ? delta.x : delta.y;
      double size = horizontal ? r.width : r.height;
      int page = target->shownChild();
      // A third of the page size turns the page, one at a time however long the drag. Pulling the
      // content back, a negative delta, goes forward: -100 on a width of 300 moves from page 1 to
      // 2.
      if (std::abs(d) >= size / 3) target->pageChanged(d < 0 ? page + 1 : page - 1);
      break;
    }
    case PrimitiveKind::Gesture: {
      const auto& g = target->props<GestureProps>();
      // The handlers are copied out first because g refers into the element's properties, which an
      // earlier handler could cause to change before the later ones are called.
      auto start = g.onDragStart;
      auto update = g.onDragUpdate;
      auto end = g.onDragEnd;
      Offset from{r.width / 2, r.height / 2};
      if (start) start({from, {0, 0}});
      if (update) update({{from.x + delta.x, from.y + delta.y}, delta});
      if (end) end();
      break;
    }
    default: {
      bool horizontal = target->primitiveKind() == PrimitiveKind::Scroll &&
                        target->props<ScrollProps>().axes == ScrollAxes::Horizontal;
      if (target->primitiveKind() == PrimitiveKind::List)
        horizontal = target->props<ListProps>().axis == Axis::Horizontal;
      double d = horizontal ? delta.x : delta.y;
      // A reversed list's offset grows towards its start edge.
      if (target->primitiveKind() == PrimitiveKind::List && target->props<ListProps>().reverse) d = -d;
      ScrollController* sc = target->scrollController();
      if (sc && sc->offset() <= 0 && d > 0) {
        // Overscroll at the top: pull-to-refresh when a Refresh wraps the view.
        if (auto* refresh = upFrom(*target, kindIs({PrimitiveKind::Refresh}))) refresh->refreshRequested();
      }
      if (sc) {
        // Content follows the finger, so the offset moves against the drag: from 100, a drag of
        // -50 leads to 150. Clamping keeps it between the start and maxExtent().
        double next = std::clamp(sc->offset() - d, 0.0, sc->maxExtent());
        target->scrolled(next, sc->maxExtent(), sc->viewportExtent());
      }
      break;
    }
  }
  frame();
}

void Tester::dragTo(const Finder& draggable, const Finder& target) {
  PrimitiveElement* d = nearby(firstOf(*this, draggable), kindIs({PrimitiveKind::Draggable}));
  if (!d) throw TesterError("no draggable at " + draggable.description());
  PrimitiveElement* t = nearby(firstOf(*this, target), kindIs({PrimitiveKind::DragTarget}));
  if (!t) throw TesterError("no drag target at " + target.description());
  d->dragStarted();
  t->dragOver(d, true);
  // Lets the tree rebuild in response to the hovering drag before the drop is delivered.
  frame();
  d->dragEnded(t);
  frame();
}

// A positive delta moves towards the end of the content, the opposite sign to drag(). Among grids
// only scrollable ones qualify.
void Tester::scroll(const Finder& f, double delta) {
  Element& m = firstOf(*this, f);
  auto scrollable = [](PrimitiveElement& p) {
    return p.primitiveKind() == PrimitiveKind::Scroll || p.primitiveKind() == PrimitiveKind::List ||
           p.primitiveKind() == PrimitiveKind::CollapsingHeader ||
           (p.primitiveKind() == PrimitiveKind::Grid && p.props<GridProps>().scrollable);
  };
  PrimitiveElement* target = nearby(m, scrollable);
  if (!target || !target->scrollController()) throw TesterError("no scroll view at " + f.description());
  ScrollController* sc = target->scrollController();
  double next = std::clamp(sc->offset() + delta, 0.0, sc->maxExtent());
  target->scrolled(next, sc->maxExtent(), sc->viewportExtent());
  frame();
}

// Scrolls step by step because a lazy list only builds items near its viewport, so the target may
// not be in the tree at first. The fixed number of rounds bounds the search.
void Tester::scrollUntilVisible(const Finder& target, const Finder& scrollable, double step) {
  for (int i = 0; i < 500; ++i) {
    auto found = findAll(target);
    if (!found.empty()) {
      PrimitiveElement* p = found.front()->renderElement();
      PrimitiveElement* view =
          nearby(firstOf(*this, scrollable), [](PrimitiveElement& e) { return e.scrollController() != nullptr; });
      if (p && view) {
        Rect r = renderer_.rectOf(*p), v = renderer_.rectOf(*view);
        // Any overlap of the two boxes is enough. In a view from 0 to 600, an item at 590 that is
        // 40 high counts as visible, while one starting at 600 does not.
        if (r.y + r.height > v.y && r.y < v.y + v.height && r.x + r.width > v.x && r.x < v.x + v.width) return;
      } else if (p) {
        return;
      }
    }
    PrimitiveElement* view =
        nearby(firstOf(*this, scrollable), [](PrimitiveElement& e) { return e.scrollController() != nullptr; });
    double before = view && view->scrollController() ? view->scrollController()->offset() : 0;
    scroll(scrollable, step);
    double after = view && view->scrollController() ? view->scrollController()->offset() : 0;
    // An offset that did not move means the end is reached; if the target is still not built,
    // further steps cannot bring it.
    if (after == before && findAll(target).empty()) break;
  }
  if (findAll(target).empty()) throw TesterError("scrolled to the end without finding " + target.description());
}

// Keys go to the primitive with focus, else to the top route, else to the root. The fallbacks also
// apply when the focused node is not attached to anything.
bool Tester::key(const KeyEvent& k) {
  PrimitiveElement* at = nullptr;
  if (FocusNode* n = tree_->primaryFocus()) at = n->attachedTo();
  if (!at) at = tree_->overlay().topRouteElement();
  if (!at) at = tree_->rootPrimitive();
  bool handled = at && at->keyPressed(k);
  frame();
  return handled;
}

void Tester::back() {
  // An open route takes the back action for itself; pages are popped only when there is none.
  if (tree_->overlay().hasRoutes()) {
    tree_->overlay().dismissTop();
    frame();
    return;
  }
  // Parents are visited before children, so the last assignment wins and an inner page stack on
  // stage is preferred to the one around it. Its last child is the top page, from which the
  // navigator is looked up.
  PrimitiveElement* deepest = nullptr;
  walk(*tree_->rootElement(), true, [&](Element& e, bool onstage) {
    if (auto* p = asPrimitive(&e); p && onstage && p->primitiveKind() == PrimitiveKind::PageStack) deepest = p;
  });
  if (deepest && !deepest->children().empty()) Navigator::of(*deepest->children().back().element).maybePop();
  frame();
}

// Reports the swipe directly, without the distance threshold that drag() applies.
void Tester::swipe(const Finder& f, DismissDirection direction) {
  PrimitiveElement* d = upFrom(firstOf(*this, f), kindIs({PrimitiveKind::Dismissible}));
  if (!d) throw TesterError("nothing swipes at " + f.description());
  d->swiped(direction);
  frame();
}

// Chooses by label without opening a menu first: the labels are gathered in item order, so the
// position found is the index to select. Of equal labels the first is taken.
void Tester::select(const Finder& f, const std::string& itemLabel) {
  Element& m = firstOf(*this, f);
  PrimitiveElement* p = nearby(
      m, kindIs({PrimitiveKind::Dropdown, PrimitiveKind::MenuButton, PrimitiveKind::Segmented, PrimitiveKind::TabBar,
                 PrimitiveKind::NavigationRail, PrimitiveKind::NavigationBar, PrimitiveKind::Stepper}));
  if (!p) throw TesterError("nothing to choose from at " + f.description());
  std::vector<std::string> labels;
  if (p->primitiveKind() == PrimitiveKind::Dropdown) {
    for (auto& it : p->props<DropdownProps>().items) labels.push_back(it.label);
  } else if (p->primitiveKind() == PrimitiveKind::MenuButton) {
    for (auto& it : p->props<MenuButtonProps>().items) labels.push_back(it.label);
  } else {
    labels = p->itemLabels();
  }
  auto it = std::find(labels.begin(), labels.end(), itemLabel);
  if (it == labels.end()) throw TesterError("no item \"" + itemLabel + "\" at " + f.description());
  p->selectIndex(int(it - labels.begin()));
  frame();
}

void Tester::setValue(const Finder& f, double value) {
  PrimitiveElement* p = nearby(firstOf(*this, f), kindIs({PrimitiveKind::Slider, PrimitiveKind::Rating}));
  if (!p) throw TesterError("no slider or rating at " + f.description());
  // The value is passed on as given; no range check happens here.
  p->valueChanged(value, true);
  frame();
}

void Tester::pickDate(const Finder& f, CalendarDate date) {
  PrimitiveElement* p = nearby(firstOf(*this, f), kindIs({PrimitiveKind::DatePicker}));
  if (!p) throw TesterError("no date picker at " + f.description());
  p->datePicked(date);
  frame();
}

void Tester::pickRange(const Finder& f, DateRange range) {
  PrimitiveElement* p = nearby(firstOf(*this, f), kindIs({PrimitiveKind::DatePicker}));
  if (!p) throw TesterError("no date picker at " + f.description());
  p->rangePicked(range);
  frame();
}

void Tester::pickTime(const Finder& f, TimeOfDay time) {
  PrimitiveElement* p = nearby(firstOf(*this, f), kindIs({PrimitiveKind::TimePicker}));
  if (!p) throw TesterError("no time picker at " + f.description());
  p->timePicked(time);
  frame();
}

void Tester::pullToRefresh(const Finder& f) {
  PrimitiveElement* p = nearby(firstOf(*this, f), kindIs({PrimitiveKind::Refresh}));
  if (!p) throw TesterError("no refresh wrapper at " + f.description());
  p->refreshRequested();
  frame();
}

// ---- time ---------------------------------------------------------------------------------

void Tester::pump(Millis by) {
  // Pending work runs before the clock moves, so that timers it starts are counted from the
  // present and can fire within `by`. The second round then delivers what came due.
  drainMainLoop();
  frame();
  if (by.count() > 0) clock_.advance(by);
  drainMainLoop();
  frame();
}

// Advances fake time until no frame is pending, no animation runs and no timer is due within
// timerWindow. Returns false once `limit` has been used up; the check precedes each step, so the
// last step may go past it.
bool Tester::pumpUntilSettled(Millis timerWindow, Millis limit) {
  Millis elapsed{0};
  constexpr Millis kStep{16};
  for (;;) {
    drainMainLoop();
    frame();
    bool animating = AnimationController::running() > 0;
    // Ambient timers are left out, and a timer due later than the window does not keep the tree
    // from counting as settled.
    auto due = clock_.nextDue(/*withAmbient=*/false);
    bool timerSoon = due && *due <= timerWindow;
    if (!tree_->framePending() && !animating && !timerSoon) return true;
    if (elapsed >= limit) return false;
    Millis step = kStep;
    // Without animations the clock jumps straight to the next timer: one due in 300 ms takes a
    // single step of 300. While something animates it goes 16 ms at a time so that intermediate
    // frames are seen.
    if (!animating && timerSoon && *due > kStep) step = *due;
    clock_.advance(step);
    elapsed += step;
  }
}

void Tester::pumpUntil(const std::function<bool()>& done, Millis realTimeLimit) {
  // The GLib monotonic clock counts microseconds, hence the factor of 1000. It is independent of
  // the fake clock, which this method does not advance.
  const gint64 deadline = g_get_monotonic_time() + realTimeLimit.count() * 1000;
  for (;;) {
    drainMainLoop();
    frame();
    if (done()) return;
    if (g_get_monotonic_time() > deadline) throw TesterError("condition not met within the real-time limit");
    bool fired = false;
    // Wakes the blocking iteration below after about 5 ms, so that the condition and the deadline
    // are checked again even if no other event arrives.
    guint wake = g_timeout_add(
        5,
        [](gpointer data) -> gboolean {
          *static_cast<bool*>(data) = true;
          return G_SOURCE_REMOVE;
        },
        &fired);
    g_main_context_iteration(nullptr, TRUE);
    // If another event ended the wait, the timer is still pending and holds the address of
    // `fired`; it must be removed before that variable goes out of scope. When it did fire, it has
    // already removed itself.
    if (!fired) g_source_remove(wake);
  }
}

// ---- reading ----------------------------------------------------------------------------------

std::string Tester::textOf(const Finder& f) {
  Element& m = find(f);
  PrimitiveElement* p = m.renderElement();
  // A primitive with text of its own answers directly; otherwise the Text primitives below are
  // joined with spaces, leaving out those hidden inside the element.
  if (p && !p->visibleText().empty()) return p->visibleText();
  std::string out;
  walk(m, true, [&](Element& e, bool onstage) {
    auto* q = asPrimitive(&e);
    if (!q || !onstage || q->primitiveKind() != PrimitiveKind::Text) return;
    if (!out.empty()) out += " ";
    out += q->visibleText();
  });
  return out;
}

std::string Tester::fieldText(const Finder& f) {
  PrimitiveElement& field = fieldAt(f);
  return field.textController() ? field.textController()->text() : std::string();
}

// Asks the nearest control at or above the element, so a label inside a button reports the
// button's state. Without one, its own primitive answers; an element that draws nothing counts as
// disabled.
bool Tester::isEnabled(const Finder& f) {
  Element& m = find(f);
  PrimitiveElement* p = upFrom(m, [](PrimitiveElement& e) {
    return takesTap(e) || e.primitiveKind() == PrimitiveKind::Slider || e.primitiveKind() == PrimitiveKind::Rating ||
           e.primitiveKind() == PrimitiveKind::Segmented || e.primitiveKind() == PrimitiveKind::NavigationBar ||
           e.primitiveKind() == PrimitiveKind::NavigationRail || e.primitiveKind() == PrimitiveKind::Gesture;
  });
  if (!p) p = m.renderElement();
  return p && p->enabled();
}

bool Tester::isSelected(const Finder& f) {
  Element& m = find(f);
  PrimitiveElement* hit = m.renderElement();
  // An item finder asks about that one item, such as a single tab, instead of the primitive
  // holding it.
  if (hit && f.item) {
    int i = f.item(*hit);
    if (i >= 0) return hit->itemSelected(i);
  }
  PrimitiveElement* p = upFrom(m, kindIs({PrimitiveKind::Chip, PrimitiveKind::Radio, PrimitiveKind::ListTile,
                                          PrimitiveKind::Switch, PrimitiveKind::Checkbox}));
  return p && p->selected();
}

std::optional<bool> Tester::isChecked(const Finder& f) {
  PrimitiveElement* p = nearby(find(f), kindIs({PrimitiveKind::Checkbox, PrimitiveKind::Switch}));
  if (!p) throw TesterError("no check box or switch at " + f.description());
  if (p->primitiveKind() == PrimitiveKind::Switch) return p->props<SwitchProps>().value;
  return p->props<CheckboxProps>().value;
}

double Tester::valueOf(const Finder& f) {
  PrimitiveElement* p =
      nearby(find(f), kindIs({PrimitiveKind::Slider, PrimitiveKind::Rating, PrimitiveKind::Progress}));
  if (!p) throw TesterError("no slider, rating or progress at " + f.description());
  return p->value();
}

std::optional<std::string> Tester::errorTextOf(const Finder& f) {
  PrimitiveElement* p = nearby(find(f), kindIs({PrimitiveKind::TextField, PrimitiveKind::Dropdown}));
  if (!p) throw TesterError("no field at " + f.description());
  return p->shownError();
}

bool Tester::hasFocus(const Finder& f) {
  // Uses the nearest primitive with a focus node, ancestors first; where there is none the answer
  // is false, not an error.
  PrimitiveElement* p = nearby(find(f), [](PrimitiveElement& e) { return e.focusNode() != nullptr; });
  return p && p->focusNode()->hasFocus();
}

Rect Tester::rectOf(const Finder& f) {
  PrimitiveElement* p = find(f).renderElement();
  // In window coordinates as of the last layout; an element that draws nothing gives an empty
  // rectangle.
  return p ? renderer_.rectOf(*p) : Rect{};
}

std::vector<std::string> Tester::visibleTexts() {
  std::vector<std::string> out;
  if (!tree_->rootElement()) return out;
  walk(*tree_->rootElement(), true, [&](Element& e, bool onstage) {
    if (auto* p = asPrimitive(&e); p && onstage)
      for (auto& s : p->shownTexts()) out.push_back(s);
  });
  return out;
}

// On failure the message lists all texts on stage, so a near miss in wording shows up at once.
void Tester::expectText(const std::string& text) {
  if (exists(byText(text))) return;
  std::string shown;
  for (auto& s : visibleTexts()) shown += "\n  \"" + s + "\"";
  throw TesterError("expected the text \"" + text + "\"; shown:" + shown);
}

void Tester::expectNoText(const std::string& text) {
  if (exists(byText(text))) throw TesterError("did not expect the text \"" + text + "\"");
}

// Prints one line per primitive, off-stage ones included and marked. Components are left out.
std::string Tester::dump() {
  std::ostringstream out;
  if (!tree_->rootElement()) return "<empty>";
  walk(*tree_->rootElement(), true, [&](Element& e, bool onstage) {
    auto* p = asPrimitive(&e);
    if (!p) return;
    // Depth counts primitive ancestors only, so the components between them add no indentation.
    int depth = 0;
    for (PrimitiveElement* q = p->primitiveParent(); q; q = q->primitiveParent()) ++depth;
    out << std::string(size_t(depth) * 2, ' ') << primitiveKindName(p->primitiveKind());
    if (!onstage) out << " (offstage)";
    if (!p->node().key().empty()) out << " key=" << p->node().key().toString();
    for (auto& s : p->shownTexts()) out << " \"" << s << "\"";
    out << "\n";
  });
  return out.str();
}

}  // namespace engine
