// PrimitiveElement: children by slot, controllers it creates or follows,
// and what it shows beyond its props. Input events are in primitive_events.cc.

#include <algorithm>
#include <unordered_map>

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/form_controller.h"
#include "engine/ui/overlay.h"
#include "engine/ui/page_controller.h"
#include "engine/ui/primitive_element_owned.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/primitives/scrolling.h"
#include "engine/ui/scroll_controller.h"
#include "engine/ui/tab_controller.h"
#include "engine/ui/text_editing_controller.h"
#include "engine/ui/theme_data.h"

namespace engine {

namespace {

// The children a primitive lists. Those its props hold are referred to, not
// copied: the props live as long as the element's node, which stays the same
// while its children are reconciled. The lists of the reconciles under way
// (a parent's, then its child's ...) share one buffer, innermost last, so a
// rebuild of thousands of primitives allocates no list for each.
struct Collector final : ChildSink {
  // One listed child. The node is pointed to, so a held one must stay where it is until the
  // reconcile ends.
  struct Item {
    Slot slot;
    const Node* node;  // null until finish() for a made node
  };
  // base is the buffer's length at the start: this collector's items lie from there on, and those
  // before it belong to the reconciles further out.
  explicit Collector(PrimitiveElement& e) : el(e), all(buffer()), base(all.size()) {}
  // Cuts the buffer back to where this collector found it. It also runs when a child's build
  // throws, so the outer collector's range ends where it should again.
  ~Collector() { all.resize(base); }
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  void add(Slot slot, Node node) override {
    // The copy goes into made, but no pointer to it is stored yet: a later push_back may move the
    // vector's storage and leave that pointer dangling.
    made.push_back(std::move(node));
    all.push_back({slot, nullptr});
  }
  void addHeld(Slot slot, const Node& node) override { all.push_back({slot, &node}); }
  PrimitiveElement& element() override { return el; }
  // Points the made items at their copies, once no more are added.
  void finish() {
    // Made nodes were appended in the same order as their null items, so one counter pairs them
    // up. With held, made, held, made the items at offsets 1 and 3 get made[0] and made[1].
    size_t k = 0;
    for (size_t i = base; i < all.size(); ++i)
      if (!all[i].node) all[i].node = &made[k++];
  }
  // Right only while this collector is the innermost one. Nested collectors are gone again by the
  // time the parent's loop asks for the size.
  size_t size() const { return all.size() - base; }
  // By value: reconciling a child adds to the buffer, which may move it.
  Item operator[](size_t i) const { return all[base + i]; }

  static std::vector<Item>& buffer() {
    // One buffer per thread, so trees reconciled on different threads don't mix their items. It
    // keeps its capacity between rebuilds.
    thread_local std::vector<Item> items;
    return items;
  }

  PrimitiveElement& el;
  // Refers to the vector itself and not to its storage, so it stays valid when a nested collector
  // makes the buffer grow.
  std::vector<Item>& all;
  size_t base;
  std::vector<Node> made;
};

// Identifies a keyed child among its siblings. The slot is part of it, so the same key may occur
// in two slots, and a keyed child that changes slot is not matched with its old element.
struct SlotKey {
  Slot slot;
  Key key;
  bool operator==(const SlotKey&) const = default;
};
struct SlotKeyHash {
  // The multiplication keeps one key in neighbouring slots apart: a key hash of 10 in Slot::Title
  // (2) gives 10 * 131 + 2 = 1312, and in Slot::Children (1) it gives 1311.
  size_t operator()(const SlotKey& k) const { return k.key.hash() * 131 + size_t(k.slot); }
};

bool usesTabController(PrimitiveKind k) { return k == PrimitiveKind::TabBar || k == PrimitiveKind::TabView; }

bool usesScrollController(PrimitiveKind k) {
  return k == PrimitiveKind::Scroll || k == PrimitiveKind::List || k == PrimitiveKind::Grid ||
         k == PrimitiveKind::CollapsingHeader || k == PrimitiveKind::DraggableSheet;
}

// The gate at the top of attachControllers. A kind that gains a controller there must be listed
// here too, or its block is not reached.
bool followsControllers(PrimitiveKind k) {
  return k == PrimitiveKind::TextField || k == PrimitiveKind::Button || k == PrimitiveKind::Focus ||
         k == PrimitiveKind::PageView || usesScrollController(k) || usesTabController(k);
}

// The controller given by the props, or null when there is none. DraggableSheet falls into the
// default, so it gets a scroll controller of its own from attachControllers.
ScrollController* scrollControllerProp(const PrimitiveElement& e) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Scroll: return e.props<ScrollProps>().controller;
    case PrimitiveKind::List: return e.props<ListProps>().controller;
    case PrimitiveKind::Grid: return e.props<GridProps>().controller;
    case PrimitiveKind::CollapsingHeader: return e.props<CollapsingHeaderProps>().controller;
    default: return nullptr;
  }
}

// Null for a button means that it has no focus node at all, while a text field or a focus region
// then gets its own in attachControllers.
FocusNode* focusNodeProp(const PrimitiveElement& e) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::TextField: return e.props<TextFieldProps>().focusNode;
    case PrimitiveKind::Button: return e.props<ButtonProps>().focusNode;
    case PrimitiveKind::Focus: return e.props<FocusProps>().focusNode;
    default: return nullptr;
  }
}

bool autofocusProp(const PrimitiveElement& e) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::TextField: return e.props<TextFieldProps>().autofocus;
    case PrimitiveKind::Button: return e.props<ButtonProps>().autofocus;
    case PrimitiveKind::Focus: return e.props<FocusProps>().autofocus;
    default: return false;
  }
}

// For TabBar and TabView only: any kind but TabBar is read as TabViewProps, and props does no
// conversion between kinds.
int tabCount(const PrimitiveElement& e) {
  if (e.primitiveKind() == PrimitiveKind::TabBar) return int(e.props<TabBarProps>().tabs.size());
  return int(e.props<TabViewProps>().children.size());
}

}  // namespace

PrimitiveElement::PrimitiveElement(const Node& node, ComponentTree& tree) : Element(node, tree) {}

// Defined here, where Owned is a complete type, since the unique_ptr that holds it needs that to
// delete it.
PrimitiveElement::~PrimitiveElement() = default;

// The nearest primitive above, skipping the elements of other components in between. Null when
// there is none.
PrimitiveElement* PrimitiveElement::primitiveParent() const {
  for (Element* e = parent_; e; e = e->parent_)
    if (e->kind() == ComponentKind::Primitive) return static_cast<PrimitiveElement*>(e);
  return nullptr;
}

// Visits direct children only, and these may be elements of any component kind. A caller that
// wants the whole subtree recurses, as routeActionsChanged does.
void PrimitiveElement::forEachChild(const std::function<void(Element&)>& fn) {
  for (auto& c : children_) fn(*c.element);
}

const ThemeData& PrimitiveElement::theme() { return Theme::of(*this); }

// ---- lifecycle -------------------------------------------------------------------

void PrimitiveElement::mount(Element* parent) {
  // The order below matters: owned_ must exist before attachControllers dereferences it, and the
  // controllers are in place before the renderer's create is handed this element and can read
  // them.
  Element::mount(parent);
  owned_ = std::make_unique<Owned>();
  if (primitiveKind() == PrimitiveKind::ModalRoute) owned_->openedAt = Clock::current().now();
  if (primitiveKind() == PrimitiveKind::DraggableSheet) sheetExtent_ = props<DraggableSheetProps>().initial;
  if (primitiveKind() == PrimitiveKind::List)
    builtItems_ = std::min(props<ListProps>().itemCount, props<ListProps>().initialItems);
  if (primitiveKind() == PrimitiveKind::Grid) {
    const auto& g = props<GridProps>();
    // A grid that doesn't scroll builds its whole content at once. A scrollable one starts with at
    // most 60 items: of 200 it builds 60, of 12 it builds 12.
    builtItems_ = g.scrollable ? std::min(g.itemCount, 60) : g.itemCount;
  }
  // Null says that this is the first attach: the renderer has not created this element yet, so it
  // must get no state change for it.
  attachControllers(nullptr);
  if (primitiveKind() == PrimitiveKind::TextField) {
    // A text field joins the form whose scope it finds, if that scope has a controller. The
    // pointer is kept so that unmount can leave the same form.
    if (auto* scope = find<FormScope>(); scope && scope->controller) {
      form_ = scope->controller;
      form_->attach(this);
    }
  }
  handle_ = tree_->renderer().create(*this);
  reconcileChildren();
  tree_->noteRenderChildren(this);  // also when it has no children: the renderer hears of every new primitive
  if (autofocusProp(*this)) tree_->requestFocusOn(this);
}

void PrimitiveElement::update(const Node& next) {
  // The old node is kept alive to the end of the update: oldPrim points into it, and both
  // attachControllers and the renderer are given it.
  Node old = std::move(node_);
  node_ = next;
  const auto& oldPrim = static_cast<const Primitive&>(*old.get());
  if (primitiveKind() == PrimitiveKind::List) {
    const auto& l = props<ListProps>();
    if (windowedItems_) {
      // With a window, the counts follow the window and are only cut to the new item count. A
      // window of 80 to 100 over a list that shrinks to 50 becomes 50 to 50, which is empty but in
      // range.
      builtItems_ = std::min(builtItems_, l.itemCount);
      firstBuiltItem_ = std::min(firstBuiltItem_, builtItems_);
    } else {
      // Without a window, what was built stays built, at least the initial number is built, and
      // the item count caps both. With initialItems 20: 40 built of 100 stays 40, a drop to 10
      // items gives 10, and growth from 5 to 50 items gives 20.
      builtItems_ = std::min(std::max(builtItems_, std::min(l.itemCount, l.initialItems)), l.itemCount);
    }
  }
  if (primitiveKind() == PrimitiveKind::Grid) {
    const auto& g = props<GridProps>();
    if (windowedItems_) {
      builtItems_ = std::min(builtItems_, g.itemCount);
      firstBuiltItem_ = std::min(firstBuiltItem_, builtItems_);
    } else {
      // The same rule as for a list, with 60 as the initial number. A grid that doesn't scroll
      // follows its item count exactly, up or down.
      builtItems_ =
          g.scrollable ? std::min(std::max(builtItems_, std::min(g.itemCount, 60)), g.itemCount) : g.itemCount;
    }
  }
  attachControllers(&oldPrim);
  // After the controllers and built counts, so that the renderer reads the new state from the
  // element while it compares the new props with the old.
  tree_->renderer().update(*this, oldPrim);
  // The new props may bring another validator or other data for it to check, so the answer is
  // worked out again although the text has not changed.
  if (primitiveKind() == PrimitiveKind::TextField && props<TextFieldProps>().autovalidate == AutovalidateMode::Always)
    validate();
  reconcileChildren();
}

// For a change of state under unchanged props, such as a new page or tab: the node stays the same,
// so controllers and renderer props need no update and only the children are listed again.
void PrimitiveElement::rebuild() {
  dirty_ = false;
  reconcileChildren();
}

// Children leave first, while this element still has its tree and parent. Controllers are let go
// before Element::unmount because clearing the focus goes through tree_.
void PrimitiveElement::unmount() {
  for (auto& c : children_) c.element->unmount();
  if (form_) form_->detach(this);
  form_ = nullptr;
  detachControllers();
  tree_->forgetPrimitive(this);
  Element::unmount();
}

// Matches the children the props ask for now with the elements there are. Leading matches are
// updated in place; from the first mismatch on, old children are looked up by slot and key, or by
// slot and order. What finds no match is built new, and old elements left over are unmounted.
void PrimitiveElement::reconcileChildren() {
  Collector items(*this);
  primitive().visitChildren(items);
  items.finish();

  size_t i = 0;
  // Fast path: the same children in the same places, updated where they are.
  // A child updated in place keeps its element; one replaced, or whose render
  // element changed, has already asked for this element's render children to
  // be listed again (updateChild), so an unchanged list costs the renderer
  // nothing.
  for (; i < items.size() && i < children_.size(); ++i) {
    auto& old = children_[i];
    // An absent child counts as the shared empty node, so it keeps its place in the list and
    // compares like any other.
    const Node& n = *items[i].node ? *items[i].node : emptyNode();
    // The first mismatch ends the fast path. i then marks the end of the settled prefix, and the
    // code below looks only at what follows it.
    if (old.slot != items[i].slot || !canUpdate(old.element->node_, n)) break;
    updateMatching(*old.element, n);
  }
  // Also entered when only the length differs: with three old children and two new ones that
  // match, i is 2 and the third is removed below.
  if (i < items.size() || i < children_.size()) {
    std::vector<Child> next;
    next.reserve(items.size());
    // Moving the prefix out leaves null elements in children_, which is why the cleanup after a
    // failure tests for null.
    for (size_t k = 0; k < i; ++k) next.push_back(std::move(children_[k]));
    std::unordered_map<SlotKey, size_t, SlotKeyHash> keyed;
    std::unordered_map<int, std::vector<size_t>> unkeyed;  // slot → indexes, in order
    for (size_t j = i; j < children_.size(); ++j) {
      const auto& c = children_[j];
      // emplace keeps the first of two old children with the same slot and key. The second is then
      // not found by any lookup and is unmounted with the rest.
      if (!c.element->node_.key().empty())
        keyed.emplace(SlotKey{c.slot, c.element->node_.key()}, j);
      else
        unkeyed[int(c.slot)].push_back(j);
    }
    // Positions only move forward, so unkeyed children of a slot keep their relative order, and an
    // old child that was passed over is not considered again.
    std::unordered_map<int, size_t> taken;  // slot → next unkeyed position
    for (size_t k = i; k < items.size(); ++k) {
      Slot slot = items[k].slot;
      const Node& n = *items[k].node;
      std::unique_ptr<Element> reuse;
      if (n && !n.key().empty()) {
        auto it = keyed.find(SlotKey{slot, n.key()});
        // The element is null when an earlier new child with the same key has taken it; the later
        // one is then built new.
        if (it != keyed.end() && children_[it->second].element && canUpdate(children_[it->second].element->node_, n))
          reuse = std::move(children_[it->second].element);
      } else {
        // The next old child, in order, that this one can update: one that
        // came or went before it (a progress bar above a form) must not
        // rebuild everything after it and lose those states. The look-ahead
        // is bounded so that a list replaced wholesale stays linear.
        auto& list = unkeyed[int(slot)];
        size_t& pos = taken[int(slot)];
        const Node& want = n ? n : emptyNode();
        constexpr size_t kLookAhead = 8;
        // Example with kinds that can't update one another: old B, C and new X, B, C. X finds
        // nothing and leaves pos at 0, B takes index 0 and sets pos to 1, C takes index 1. Only X
        // is built.
        for (size_t at = pos; at < list.size() && at < pos + kLookAhead; ++at) {
          auto& cand = children_[list[at]].element;
          if (cand && canUpdate(cand->node_, want)) {
            reuse = std::move(cand);
            // pos moves only on a match. Moving it on a miss would skip the old child that the
            // next new one may want.
            pos = at + 1;
            break;
          }
        }
      }
      try {
        // With no element to reuse, updateChild gets null and makes a new one. The old elements
        // that will go are still mounted at this point, so for a moment old and new ones exist
        // side by side.
        next.push_back({slot, updateChild(std::move(reuse), n)});
      } catch (...) {
        // A child's build failed: every child leaves the tree, so that the
        // boundary above replaces a subtree with nothing half listed in it.
        for (auto* list : {&next, &children_})
          for (auto& c : *list)
            if (c.element) {
              // Unmounted first, then handed to the tree, the same order as for children that are
              // dropped normally.
              c.element->unmount();
              tree_->bury(std::move(c.element));
            }
        children_.clear();
        tree_->noteRenderChildren(this);
        // Rethrown once children_ is empty, so no moved-from entry is left for a later walk over
        // the children to dereference.
        throw;
      }
    }
    // Whatever still has an element here was matched by no new child. This runs after the new ones
    // are mounted, so a controller that passes from an old child to a new one already points to
    // the new one when the old one detaches.
    for (size_t j = i; j < children_.size(); ++j) {
      if (children_[j].element) {
        children_[j].element->unmount();
        tree_->bury(std::move(children_[j].element));
      }
    }
    children_ = std::move(next);
    // Children came, went or moved: the render children are listed again.
    tree_->noteRenderChildren(this);
  }
}

// Builds the list the renderer sees: for each child the primitive found at or below it. A child
// that has none is left out, so this list may be shorter than children_. The renderer is told only
// if a slot, an element or the order differs from the last list.
void PrimitiveElement::relistRenderChildren() {
  std::vector<RenderChild> list;
  list.reserve(children_.size());
  for (auto& c : children_)
    if (PrimitiveElement* r = c.element->renderElement()) list.push_back({c.slot, r});
  if (list != renderChildren_) {
    renderChildren_ = std::move(list);
    tree_->renderer().setChildren(*this, renderChildren_);
  }
}

// ---- controllers -------------------------------------------------------------------

void PrimitiveElement::attachControllers(const Primitive* old) {
  // Each block below works alike: take the controller from the props, else make one and keep it in
  // Owned, then switch over if it isn't the one followed now. An own controller is kept after the
  // props supply another, so it comes back with its state if they stop doing so.
  Owned& o = *owned_;
  PrimitiveKind k = primitiveKind();
  // Most kinds follow no controller (and an element never changes its kind).
  if (!followsControllers(k)) return;

  if (k == PrimitiveKind::TextField) {
    const auto& p = props<TextFieldProps>();
    TextEditingController* want = p.controller;
    if (!want) {
      // initialText is read only when the own controller is made. A later change of it in the
      // props leaves the text as it is.
      if (!o.text) o.text = std::make_unique<TextEditingController>(p.initialText);
      want = o.text.get();
    }
    if (want != o.textIn) {
      // A controller from the props belongs to someone else and may be gone already, so its life
      // token is asked before the pointer is used.
      if (o.textIn && o.textAlive.alive()) o.textIn->removeListener(o.textListener);
      o.textIn = want;
      o.textAlive = want->lifeToken();
      // The listener captures this, so it has to be removed before the element goes away;
      // detachControllers does that on unmount.
      o.textListener = want->addListener([this] {
        if (owned_->suppressText) return;
        if (props<TextFieldProps>().autovalidate == AutovalidateMode::Always) validate();
        tree_->renderer().stateChanged(*this, StateChange::Text);
      });
      // On an update the renderer still shows the former controller's text and must be told. On
      // mount it has no view of this element yet.
      if (old) tree_->renderer().stateChanged(*this, StateChange::Text);
    }
  }

  FocusNode* wantFocus = focusNodeProp(*this);
  if (!wantFocus && (k == PrimitiveKind::TextField || k == PrimitiveKind::Focus)) {
    if (!o.focus) o.focus = std::make_unique<FocusNode>();
    wantFocus = o.focus.get();
  }
  if (wantFocus != o.focusIn) {
    // The node may by now belong to another element that attached it later. Only its present
    // holder may clear the focus and the back pointer, or it would cut off the new one.
    if (o.focusIn && o.focusAlive.alive() && o.focusIn->element_ == this) {
      if (o.focusIn->focused_) tree_->setFocus(nullptr);
      o.focusIn->element_ = nullptr;
    }
    o.focusIn = wantFocus;
    if (wantFocus) {
      o.focusAlive = wantFocus->lifeToken();
      wantFocus->element_ = this;
      wantFocus->tree_ = tree_;
      // Focus was asked for while the node had no element to pass it to. The wish is carried out
      // now and cleared, so that it counts once.
      if (wantFocus->wanted_) {
        wantFocus->wanted_ = false;
        tree_->requestFocusOn(this);
      }
    }
  }

  if (usesScrollController(k)) {
    ScrollController* want = scrollControllerProp(*this);
    if (!want) {
      if (!o.scroll) o.scroll = std::make_unique<ScrollController>();
      want = o.scroll.get();
    }
    if (want != o.scrollIn) {
      // As with focus, a controller that another element has taken over is left alone. Scrolling
      // uses a single back pointer and no listener, so the last element to attach is the one it
      // refers to.
      if (o.scrollIn && o.scrollAlive.alive() && o.scrollIn->element_ == this) o.scrollIn->element_ = nullptr;
      o.scrollIn = want;
      o.scrollAlive = want->lifeToken();
      want->element_ = this;
    }
  }

  if (k == PrimitiveKind::PageView) {
    const auto& p = props<PageViewProps>();
    PageController* want = p.controller;
    if (!want) {
      if (!o.page) o.page = std::make_unique<PageController>();
      want = o.page.get();
    }
    if (want != o.pageIn) {
      if (o.pageIn && o.pageAlive.alive()) o.pageIn->removeListener(o.pageListener);
      o.pageIn = want;
      o.pageAlive = want->lifeToken();
      o.pageListener = want->addListener([this] {
        tree_->renderer().stateChanged(*this, StateChange::Page);
        // The renderer hears of the new page at once, and the rebuild lets the visit list children
        // for it, as builders read the current page from the element.
        markNeedsBuild();
      });
    }
    // Outside the test above, since an update may change the number of pages under the same
    // controller.
    want->reportPage(want->page(), int(p.pages.size()));
  }

  if (usesTabController(k)) {
    TabController* want =
        k == PrimitiveKind::TabBar ? props<TabBarProps>().controller : props<TabViewProps>().controller;
    // Three sources in order: the props, then what tabControllerOf finds for this element, then an
    // own one. The second lets a bar and a view follow one controller without naming it in their
    // props.
    if (!want) want = tabControllerOf(*this);
    if (!want) {
      if (!o.tab) o.tab = std::make_unique<TabController>(tabCount(*this));
      want = o.tab.get();
    }
    if (want != o.tabIn) {
      if (o.tabIn && o.tabAlive.alive()) o.tabIn->removeListener(o.tabListener);
      o.tabIn = want;
      o.tabAlive = want->lifeToken();
      o.tabListener = want->addListener([this] {
        tree_->renderer().stateChanged(*this, StateChange::Tab);
        markNeedsBuild();
      });
    }
  }
}

// Lets go of every followed controller and clears the pointers, so the accessors below return null
// from then on. The own controllers stay in Owned until the element is destroyed. Without owned_
// the element was never mounted and there is nothing to let go.
void PrimitiveElement::detachControllers() {
  if (!owned_) return;
  Owned& o = *owned_;
  if (o.textIn && o.textAlive.alive()) o.textIn->removeListener(o.textListener);
  o.textIn = nullptr;
  if (o.focusIn && o.focusAlive.alive() && o.focusIn->element_ == this) {
    if (o.focusIn->focused_) tree_->setFocus(nullptr);
    o.focusIn->element_ = nullptr;
  }
  o.focusIn = nullptr;
  if (o.scrollIn && o.scrollAlive.alive() && o.scrollIn->element_ == this) o.scrollIn->element_ = nullptr;
  o.scrollIn = nullptr;
  if (o.pageIn && o.pageAlive.alive()) o.pageIn->removeListener(o.pageListener);
  o.pageIn = nullptr;
  if (o.tabIn && o.tabAlive.alive()) o.tabIn->removeListener(o.tabListener);
  o.tabIn = nullptr;
}

// These five return the controller followed now, whether given or own. They are null before mount,
// after unmount and for kinds that don't follow that sort, so callers test them.
TextEditingController* PrimitiveElement::textController() const { return owned_ ? owned_->textIn : nullptr; }
FocusNode* PrimitiveElement::focusNode() const { return owned_ ? owned_->focusIn : nullptr; }
ScrollController* PrimitiveElement::scrollController() const { return owned_ ? owned_->scrollIn : nullptr; }
PageController* PrimitiveElement::pageController() const { return owned_ ? owned_->pageIn : nullptr; }
TabController* PrimitiveElement::tabController() const { return owned_ ? owned_->tabIn : nullptr; }

// Remembers which tabs have been current: once true, an entry stays true. The list grows on
// demand, so keepTab(2, false) on an empty one makes three false entries and returns false. i must
// not be negative.
bool PrimitiveElement::keepTab(int i, bool current) {
  auto& kept = owned_->keptTabs;
  if (size_t(i) >= kept.size()) kept.resize(size_t(i) + 1, false);
  if (current) kept[size_t(i)] = true;
  return kept[size_t(i)];
}

// ---- forms -----------------------------------------------------------------------------

void PrimitiveElement::validate() {
  if (primitiveKind() != PrimitiveKind::TextField) return;
  const auto& p = props<TextFieldProps>();
  std::optional<std::string> answer;
  // Without a validator the answer stays empty, which means no error.
  if (p.validator) answer = p.validator(textController() ? textController()->text() : std::string());
  // The first validation is reported even if it finds nothing, as the field passes from unchecked
  // to checked. After that only a different answer is, so typing under a constant error sends no
  // further validation changes.
  bool changed = !validated_ || answer != validatorError_;
  validated_ = true;
  validatorError_ = std::move(answer);
  if (changed) tree_->renderer().stateChanged(*this, StateChange::Validation);
}

// Returns the field to unchecked. The text is left alone, and a field that was never validated
// causes no renderer call.
void PrimitiveElement::resetField() {
  if (!validated_) return;
  validated_ = false;
  validatorError_.reset();
  tree_->renderer().stateChanged(*this, StateChange::Validation);
}

std::optional<std::string> PrimitiveElement::shownError() const {
  if (primitiveKind() == PrimitiveKind::TextField) {
    const auto& p = props<TextFieldProps>();
    // An error given by the props wins over the validator's. The validator's is shown only once
    // validate has run, so a fresh field shows none.
    if (p.errorText) return p.errorText;
    if (validated_) return validatorError_;
    return std::nullopt;
  }
  if (primitiveKind() == PrimitiveKind::Dropdown) return props<DropdownProps>().errorText;
  return std::nullopt;
}

// Length in code points and not in bytes: with maxLength 20, a two-byte "é" gives "1/20". A
// maxLength of 0 or less means no limit and so no counter.
std::string PrimitiveElement::counterText() const {
  if (primitiveKind() != PrimitiveKind::TextField) return {};
  const auto& p = props<TextFieldProps>();
  if (p.maxLength <= 0 || !p.showCounter) return {};
  int n = textController() ? codePointCount(textController()->text()) : 0;
  return std::to_string(n) + "/" + std::to_string(p.maxLength);
}

// ---- readers ---------------------------------------------------------------------------

int PrimitiveElement::shownChild() const {
  switch (primitiveKind()) {
    case PrimitiveKind::Stack: {
      auto idx = props<StackProps>().index;
      return idx ? *idx : -1;
    }
    case PrimitiveKind::TabView: return tabController() ? tabController()->index() : 0;
    case PrimitiveKind::PageView: return pageController() ? pageController()->page() : 0;
    case PrimitiveKind::PageStack: {
      // The last page is the top one: three pages give 2, an empty stack gives -1.
      int n = int(props<PageStackProps>().pages.size());
      return n > 0 ? n - 1 : -1;
    }
    case PrimitiveKind::Stepper: return props<StepperProps>().current;
    default: return -1;
  }
}

// Whether the control takes input now. Where an action can be attached, it is also off while busy
// or while its modal route holds a running action; kinds without a case count as enabled.
bool PrimitiveElement::enabled() const {
  switch (primitiveKind()) {
    case PrimitiveKind::Button: {
      const auto& p = props<ButtonProps>();
      return (p.onPressed || p.action) && !busy() && !inRouteHoldingAction();
    }
    case PrimitiveKind::Gesture: {
      const auto& p = props<GestureProps>();
      // The parts differ on purpose of use: the action is blocked by busy and by the route, onTap
      // by busy alone, and the remaining handlers by neither. So a busy gesture with onLongPress
      // still counts as enabled.
      return (p.action && !busy() && !inRouteHoldingAction()) || (p.onTap && !busy()) || p.onDoubleTap ||
             p.onLongPress || p.onSecondaryTap || p.onHover || p.onDragStart || p.onDragUpdate || p.onDragEnd;
    }
    case PrimitiveKind::TextField: return props<TextFieldProps>().enabled;
    case PrimitiveKind::Checkbox: return bool(props<CheckboxProps>().onChanged);
    case PrimitiveKind::Switch: {
      const auto& p = props<SwitchProps>();
      return (p.onChanged || p.action) && !busy() && !inRouteHoldingAction();
    }
    case PrimitiveKind::Radio: return bool(props<RadioProps>().onSelected);
    case PrimitiveKind::Chip: {
      const auto& p = props<ChipProps>();
      return (p.onSelected || p.onPressed || p.action || p.onDeleted) && !busy() && !inRouteHoldingAction();
    }
    case PrimitiveKind::Dropdown: {
      const auto& p = props<DropdownProps>();
      return (p.onChanged || p.action) && !p.items.empty() && !busy() && !inRouteHoldingAction();
    }
    case PrimitiveKind::MenuButton: {
      const auto& p = props<MenuButtonProps>();
      return p.enabled && (p.onSelected || p.action) && !busy() && !inRouteHoldingAction();
    }
    case PrimitiveKind::Slider: return bool(props<SliderProps>().onChanged);
    case PrimitiveKind::Rating: return bool(props<RatingProps>().onChanged);
    // Not tied to a handler: a tile without one is still enabled, unlike a button.
    case PrimitiveKind::ListTile: return props<ListTileProps>().enabled && !busy() && !inRouteHoldingAction();
    case PrimitiveKind::Segmented: return bool(props<SegmentedProps>().onChanged);
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar: return bool(props<NavigationProps>().onSelected);
    case PrimitiveKind::MenuItem: return props<MenuItemProps>().entry.enabled && !props<MenuItemProps>().entry.divider;
    default: return true;
  }
}

// Busy from its own running action, from the button's props, or because an action with the same
// key runs somewhere in the tree. The last makes controls that share a key busy together; an empty
// key shares with nobody.
bool PrimitiveElement::busy() const {
  if (owned_ && owned_->busy) return true;
  if (primitiveKind() == PrimitiveKind::Button && props<ButtonProps>().busy) return true;
  const std::string& key = actionKey();
  return !key.empty() && tree_->actionKeyRunning(key);
}

const std::string& PrimitiveElement::actionKey() const {
  // The function returns a reference, so kinds without a key need an empty string that outlives
  // the call.
  static const std::string none;
  switch (primitiveKind()) {
    case PrimitiveKind::Button: return props<ButtonProps>().actionKey;
    case PrimitiveKind::Chip: return props<ChipProps>().actionKey;
    case PrimitiveKind::ListTile: return props<ListTileProps>().actionKey;
    case PrimitiveKind::Gesture: return props<GestureProps>().actionKey;
    case PrimitiveKind::MenuButton: return props<MenuButtonProps>().actionKey;
    case PrimitiveKind::Switch: return props<SwitchProps>().actionKey;
    case PrimitiveKind::Dropdown: return props<DropdownProps>().actionKey;
    default: return none;
  }
}

bool PrimitiveElement::actionsRunning() const { return owned_ && owned_->routeActions > 0; }

// The nearest modal route decides and the search stops there: an action running in a route further
// out does not hold this control.
bool PrimitiveElement::inRouteHoldingAction() const {
  for (const PrimitiveElement* p = primitiveParent(); p; p = p->primitiveParent())
    if (p->primitiveKind() == PrimitiveKind::ModalRoute) return p->actionsRunning();
  return false;
}

void PrimitiveElement::busyChanged() {
  // An element that has left the tree has nothing to redraw, so the call is then without effect.
  if (!mounted_) return;
  tree_->renderer().stateChanged(*this, StateChange::Visual);
  tree_->requestFrame();
}

void PrimitiveElement::routeActionsChanged(int by) {
  // A count and not a flag, because actions may overlap: after +1, +1, -1 one is still running and
  // the route still holds its controls.
  owned_->routeActions += by;
  // Its other controls take no press while an action runs, and show it.
  std::function<void(Element&)> visit = [&](Element& e) {
    // The walk also passes through elements that are not primitives, since the controls may lie
    // below them.
    if (auto* p = dynamic_cast<PrimitiveElement*>(&e)) {
      switch (p->primitiveKind()) {
        case PrimitiveKind::Button:
        case PrimitiveKind::Chip:
        case PrimitiveKind::ListTile:
        case PrimitiveKind::MenuButton:
        case PrimitiveKind::Switch:
        case PrimitiveKind::Dropdown: p->busyChanged(); break;
        default: break;
      }
    }
    e.forEachChild(visit);
  };
  forEachChild(visit);
}

std::string PrimitiveElement::visibleText() const {
  switch (primitiveKind()) {
    case PrimitiveKind::Text: {
      const auto& p = props<TextProps>();
      return p.spans.empty() ? p.text : plainText(p.spans);
    }
    case PrimitiveKind::Button: return buttonLabel(props<ButtonProps>(), busy());
    case PrimitiveKind::TextField:
      // Obscured text is not given out here, and semanticLabel and shownTexts, which build on
      // this, don't give it out either.
      return textController() && !props<TextFieldProps>().obscure ? textController()->text() : std::string();
    case PrimitiveKind::Checkbox: return props<CheckboxProps>().label;
    case PrimitiveKind::Switch: return props<SwitchProps>().label;
    case PrimitiveKind::Radio: return props<RadioProps>().label;
    case PrimitiveKind::Chip: return props<ChipProps>().label;
    case PrimitiveKind::Dropdown: {
      const auto& p = props<DropdownProps>();
      // A selection outside the items, such as -1 for none or an index left from a longer list,
      // reads as no text.
      if (p.selected >= 0 && size_t(p.selected) < p.items.size()) return p.items[size_t(p.selected)].label;
      return {};
    }
    case PrimitiveKind::MenuItem: return props<MenuItemProps>().entry.label;
    case PrimitiveKind::Badge: return props<BadgeProps>().label;
    case PrimitiveKind::Slider: return props<SliderProps>().label;
    default: return {};
  }
}

// The non-empty texts on show, the main one first. An empty string is dropped, so positions in the
// result don't tell which text is which.
std::vector<std::string> PrimitiveElement::shownTexts() const {
  std::vector<std::string> out;
  auto add = [&](const std::string& s) {
    if (!s.empty()) out.push_back(s);
  };
  add(visibleText());
  switch (primitiveKind()) {
    case PrimitiveKind::TextField: {
      const auto& p = props<TextFieldProps>();
      add(p.label);
      // Asks the controller and not visibleText, which is empty for an obscured field too: the
      // hint must go once something is typed there.
      if (!textController() || textController()->text().empty()) add(p.hint);
      auto err = shownError();
      // Error and helper share one place, so an error hides the helper text.
      if (err)
        add(*err);
      else
        add(p.helper);
      add(p.prefixText);
      add(p.suffixText);
      add(counterText());
      break;
    }
    case PrimitiveKind::Dropdown: {
      const auto& p = props<DropdownProps>();
      add(p.label);
      if (visibleText().empty()) add(p.hint);
      if (p.errorText) add(*p.errorText);
      break;
    }
    default:
      for (auto& s : itemLabels()) add(s);
      break;
  }
  return out;
}

// The labels in item order, so that index i here is the i that itemSelected takes. Empty labels
// are kept, as dropping one would shift the rest.
std::vector<std::string> PrimitiveElement::itemLabels() const {
  std::vector<std::string> out;
  switch (primitiveKind()) {
    case PrimitiveKind::TabBar:
      for (auto& t : props<TabBarProps>().tabs) out.push_back(t.label);
      break;
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar:
      for (auto& d : props<NavigationProps>().destinations) out.push_back(d.label);
      break;
    case PrimitiveKind::Segmented:
      for (auto& s : props<SegmentedProps>().segments) out.push_back(s.label);
      break;
    case PrimitiveKind::Stepper:
      for (auto& s : props<StepperProps>().steps) out.push_back(s.title);
      break;
    default: break;
  }
  return out;
}

bool PrimitiveElement::itemSelected(int i) const {
  switch (primitiveKind()) {
    case PrimitiveKind::TabBar: return tabController() && tabController()->index() == i;
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar: return props<NavigationProps>().selected == i;
    case PrimitiveKind::Segmented: {
      const auto& sel = props<SegmentedProps>().selected;
      // Several segments may be selected at once, so this looks for i in a list where the other
      // kinds compare with a single index.
      return std::find(sel.begin(), sel.end(), i) != sel.end();
    }
    case PrimitiveKind::Stepper: return props<StepperProps>().current == i;
    default: return false;
  }
}

bool PrimitiveElement::selected() const {
  switch (primitiveKind()) {
    case PrimitiveKind::Chip: return props<ChipProps>().selected;
    case PrimitiveKind::Radio: return props<RadioProps>().selected;
    case PrimitiveKind::ListTile: return props<ListTileProps>().selected;
    case PrimitiveKind::Switch: return props<SwitchProps>().value;
    // The value is optional; a checkbox without one counts as not selected.
    case PrimitiveKind::Checkbox: return props<CheckboxProps>().value.value_or(false);
    default: return false;
  }
}

double PrimitiveElement::value() const {
  switch (primitiveKind()) {
    case PrimitiveKind::Slider: return props<SliderProps>().value;
    case PrimitiveKind::Rating: return props<RatingProps>().value;
    // Progress without a value also reads as 0, so this alone can't tell it from progress that has
    // not begun.
    case PrimitiveKind::Progress: return props<ProgressProps>().value.value_or(0);
    default: return 0;
  }
}

// A label set in the semantics props wins. Only if it is empty, or the kind has no such props,
// does the text come from the second switch.
std::string PrimitiveElement::semanticLabel() const {
  const Semantics* s = nullptr;
  switch (primitiveKind()) {
    case PrimitiveKind::Text: s = &props<TextProps>().semantics; break;
    case PrimitiveKind::Icon: s = &props<IconProps>().semantics; break;
    case PrimitiveKind::Image: s = &props<ImageProps>().semantics; break;
    case PrimitiveKind::Canvas: s = &props<CanvasProps>().semantics; break;
    case PrimitiveKind::Gesture: s = &props<GestureProps>().semantics; break;
    case PrimitiveKind::Semantics: s = &props<SemanticsProps>().semantics; break;
    case PrimitiveKind::Button: s = &props<ButtonProps>().semantics; break;
    case PrimitiveKind::TextField: s = &props<TextFieldProps>().semantics; break;
    case PrimitiveKind::Checkbox: s = &props<CheckboxProps>().semantics; break;
    case PrimitiveKind::Switch: s = &props<SwitchProps>().semantics; break;
    case PrimitiveKind::Radio: s = &props<RadioProps>().semantics; break;
    case PrimitiveKind::Segmented: s = &props<SegmentedProps>().semantics; break;
    case PrimitiveKind::Chip: s = &props<ChipProps>().semantics; break;
    case PrimitiveKind::Dropdown: s = &props<DropdownProps>().semantics; break;
    case PrimitiveKind::MenuButton: s = &props<MenuButtonProps>().semantics; break;
    case PrimitiveKind::Rating: s = &props<RatingProps>().semantics; break;
    case PrimitiveKind::Slider: s = &props<SliderProps>().semantics; break;
    case PrimitiveKind::Progress: s = &props<ProgressProps>().semantics; break;
    case PrimitiveKind::ListTile: s = &props<ListTileProps>().semantics; break;
    case PrimitiveKind::Dialog: s = &props<DialogProps>().semantics; break;
    default: break;
  }
  if (s && !s->label.empty()) return s->label;
  switch (primitiveKind()) {
    case PrimitiveKind::Button: {
      const auto& p = props<ButtonProps>();
      // Takes the plain label, whatever the busy state, and falls back to the tooltip for a button
      // that has no label.
      return !p.label.empty() ? p.label : p.tooltip;
    }
    case PrimitiveKind::TextField: {
      const auto& p = props<TextFieldProps>();
      // Names the field and not its content, so typed text is not part of the label.
      return !p.label.empty() ? p.label : p.hint;
    }
    case PrimitiveKind::MenuButton: return props<MenuButtonProps>().tooltip;
    default: return visibleText();
  }
}

}  // namespace engine
