/*
 * Keeps a long-lived element for each place in the tree while the nodes describing it come and go.
 * A rebuild yields a node, setChild passes it to updateChild, and there the child is either
 * updated in place or unmounted, buried and replaced by a freshly inflated one. Inherited elements
 * and their dependents point at each other, so unmounting has to undo both sides. Failures during
 * mount or update unwind through updateChild, which removes the broken child, up to a boundary
 * that accepts them.
 */
#include "engine/ui/element.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "engine/ui/component_tree.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/layout.h"

namespace engine {

namespace {

// Up one step, except that a modal route continues at whoever opened it, so
// dialogs see the opener's theme and inherited data.
Element* lookupParent(Element* e) {
  if (e->kind() == ComponentKind::Primitive) {
    auto* p = static_cast<PrimitiveElement*>(e);
    if (p->primitiveKind() == PrimitiveKind::ModalRoute) {
      const auto& props = p->props<ModalRouteProps>();
      // The opener may go while the route is still open; its pointer is followed only while its
      // life lasts, otherwise the walk goes on at the parent.
      if (props.opener && props.openerAlive.alive()) return props.opener;
    }
  }
  return e->parent();
}

}  // namespace

// ---- component elements -----------------------------------------------------

class ComponentElement : public Element {
 public:
  using Element::Element;
  void forEachChild(const std::function<void(Element&)>& fn) override {
    if (child_) fn(*child_);
  }
  PrimitiveElement* renderElement() override { return child_ ? child_->renderElement() : nullptr; }
  void mount(Element* parent) override {
    Element::mount(parent);
    rebuild();
  }
  void unmount() override {
    if (child_) child_->unmount();
    Element::unmount();
  }

 protected:
  // child_ is empty while updateChild runs and stays so if it throws, so the next setChild
  // inflates a new child.
  void setChild(const Node& next) { child_ = updateChild(std::move(child_), next); }
  std::unique_ptr<Element> child_;
  friend class ComponentTree;
};

class StatelessElement final : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;
  void update(const Node& next) override {
    node_ = next;
    rebuild();
  }
  void rebuild() override {
    dirty_ = false;
    tree_->noteBuilt();
    Node built = static_cast<const StatelessComponent&>(*node_.get()).build(*this);
    setChild(built);
  }
};

class StatefulElement final : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;
  StateBase* state() override { return state_.get(); }

  void mount(Element* parent) override {
    Element::mount(parent);
    state_ = component().createState();
    // Both links are set before initState, which may use context() and widget().
    state_->element_ = this;
    state_->component_ = &component();
    boundary_ = dynamic_cast<ErrorBoundaryState*>(state_.get());
    state_->initState();
    state_->didChangeDependencies();
    rebuild();
  }
  void update(const Node& next) override {
    Node old = std::move(node_);  // keeps the old configuration alive through didUpdate
    node_ = next;
    // The state sees the new configuration through widget() before it is told of the old one.
    state_->component_ = &component();
    state_->didUpdateComponent(static_cast<const StatefulComponent&>(*old.get()));
    rebuild();
  }
  void rebuild() override {
    dirty_ = false;
    if (dependenciesChanged_) {
      dependenciesChanged_ = false;
      state_->didChangeDependencies();
    }
    tree_->noteBuilt();
    Node built = state_->build(*this);
    if (!boundary_) {
      setChild(built);
      return;
    }
    try {
      // If the child fails and the boundary takes the fault, a second build gives the fallback.
      // updateChild has removed the failed child by then, so the fallback starts from an empty
      // slot; if it fails too, the error goes on upward.
      setChild(built);
    } catch (...) {
      if (!boundary_->take(std::current_exception(), *this)) throw;
      Node fallback = state_->build(*this);
      setChild(fallback);
    }
  }
  void unmount() override {
    if (!state_) {  // createState threw
      ComponentElement::unmount();
      return;
    }
    // First, so nothing that leaving the tree completes resumes the state's coroutines.
    state_->endLife();
    ComponentElement::unmount();
    // Runs before element_ is cleared, so dispose() can still use context(), though the children
    // have already left.
    state_->dispose();
    state_->disposed_ = true;
    state_->element_ = nullptr;
  }
  void dependencyChanged() { dependenciesChanged_ = true; }

 private:
  const StatefulComponent& component() const { return static_cast<const StatefulComponent&>(*node_.get()); }
  std::unique_ptr<StateBase> state_;
  ErrorBoundaryState* boundary_ = nullptr;  // the state, when it is a boundary
  bool dependenciesChanged_ = false;
};

class InheritedElement final : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;
  const InheritedComponent& component() const { return static_cast<const InheritedComponent&>(*node_.get()); }

  void update(const Node& next) override {
    Node old = std::move(node_);
    node_ = next;
    if (component().updateShouldNotify(static_cast<const InheritedComponent&>(*old.get()))) {
      for (Element* d : dependents_) {
        if (auto* s = dynamic_cast<StatefulElement*>(d)) s->dependencyChanged();
        d->markNeedsBuild();
      }
    }
    rebuild();
  }
  void rebuild() override {
    dirty_ = false;
    // An unchanged child node stops at updateMatching, so then only the dependents rebuild.
    setChild(component().child());
  }
  void unmount() override {
    ComponentElement::unmount();
    // Dependents below were unmounted first and removed themselves; any left
    // (dialogs opened from below) forget this element now.
    for (Element* d : dependents_) std::erase(d->dependencies_, this);
    dependents_.clear();
  }
  void addDependent(Element* e) {
    if (std::find(dependents_.begin(), dependents_.end(), e) == dependents_.end()) dependents_.push_back(e);
  }
  void removeDependent(Element* e) { std::erase(dependents_, e); }

 private:
  std::vector<Element*> dependents_;
};

// ---- Element ------------------------------------------------------------------

Element::Element(const Node& node, ComponentTree& tree) : node_(node), tree_(&tree) {}

Element::~Element() {
  if (inDirtyList_) tree_->forgetDirty(this);
}

void Element::mount(Element* parent) {
  parent_ = parent;
  depth_ = parent ? parent->depth_ + 1 : 0;
  mounted_ = true;
}

void Element::unmount() {
  mounted_ = false;
  for (InheritedElement* d : dependencies_) d->removeDependent(this);
  dependencies_.clear();
  if (inDirtyList_) {
    tree_->forgetDirty(this);
    inDirtyList_ = false;
  }
  endLife();
}

void Element::markNeedsBuild() {
  if (!mounted_) return;
  // dirty_ says a build is due, inDirtyList_ that the pointer is queued. A parent's update may
  // clear the first while the second stays set, and a new mark then does not queue the element
  // twice.
  dirty_ = true;
  if (!inDirtyList_) {
    inDirtyList_ = true;
    tree_->scheduleBuild(this);
  }
}

// Walks up with prev as the child the path came through. Where an ancestor shows only one child,
// prev must have that index: with index 1 shown, coming through the third Slot::Children entry
// (index 2) gives false. A child in another slot matches no entry and is not hidden by this test.
bool Element::onstage() const {
  const Element* prev = this;
  for (const Element* e = parent_; e; prev = e, e = e->parent_) {
    if (e->kind() != ComponentKind::Primitive) continue;
    auto* p = static_cast<const PrimitiveElement*>(e);
    if (p->primitiveKind() == PrimitiveKind::Visibility && !p->props<VisibilityProps>().visible) return false;
    int shown = p->shownChild();
    if (shown < 0) continue;
    int index = 0;
    for (const auto& c : p->children()) {
      if (c.slot != Slot::Children) continue;
      if (c.element.get() == prev) {
        if (index != shown) return false;
        break;
      }
      ++index;
    }
  }
  return true;
}

// Finds the nearest ancestor of exactly this type; a derived type does not match, and the element
// itself is not considered. With depend, both sides record the link, so that the ancestor can mark
// this element and unmount can take the link back.
const InheritedComponent* Element::inherited(std::type_index type, bool depend) {
  for (Element* e = lookupParent(this); e; e = lookupParent(e)) {
    if (e->kind() != ComponentKind::Inherited) continue;
    if (std::type_index(typeid(*e->node_.get())) != type) continue;
    auto* ie = static_cast<InheritedElement*>(e);
    if (depend) {
      ie->addDependent(this);
      if (std::find(dependencies_.begin(), dependencies_.end(), ie) == dependencies_.end()) dependencies_.push_back(ie);
    }
    return &ie->component();
  }
  return nullptr;
}

// Yields the states from here outward, one per call: null gives the nearest, passing that one
// gives the next. The result is null past the top, or when `after` is not on the path.
StateBase* Element::nextState(StateBase* after) {
  bool passed = after == nullptr;
  for (Element* e = this; e; e = lookupParent(e)) {
    StateBase* s = e->state();
    if (!s) continue;
    if (passed) return s;
    if (s == after) passed = true;
  }
  return nullptr;
}

PrimitiveElement* Element::ancestorPrimitive(PrimitiveKind kind) {
  for (Element* e = lookupParent(this); e; e = lookupParent(e)) {
    if (e->kind() == ComponentKind::Primitive && static_cast<PrimitiveElement*>(e)->primitiveKind() == kind)
      return static_cast<PrimitiveElement*>(e);
  }
  return nullptr;
}

void Element::addDependent(InheritedElement* on) {
  on->addDependent(this);
  dependencies_.push_back(on);
}

void Element::renderChildChanged() {
  for (Element* e = this; e; e = e->parent_) {
    if (e->kind() == ComponentKind::Primitive) {
      tree_->noteRenderChildren(static_cast<PrimitiveElement*>(e));
      return;
    }
  }
}

std::unique_ptr<Element> Element::updateChild(std::unique_ptr<Element> child, const Node& nextIn) {
  const Node& next = nextIn ? nextIn : emptyNode();
  // A child whose build failed half way leaves the tree as a whole one
  // would, so that nothing (dependents, focus, the renderer) is left
  // pointing into it, and the failure goes on to the boundary above.
  auto leave = [this](std::unique_ptr<Element> failed) {
    failed->unmount();
    tree_->bury(std::move(failed));
    renderChildChanged();
  };
  if (child) {
    if (canUpdate(child->node_, next)) {
      try {
        updateMatching(*child, next);
      } catch (...) {
        leave(std::move(child));
        throw;
      }
      return child;
    }
    child->unmount();
    // Buried, not destroyed: the running frame may still hold pointers to it.
    tree_->bury(std::move(child));
  }
  auto fresh = inflate(next, *tree_);
  try {
    fresh->mount(this);
  } catch (...) {
    leave(std::move(fresh));
    throw;
  }
  renderChildChanged();
  return fresh;
}

void Element::updateMatching(Element& child, const Node& next) {
  // The same node needs no update, which ends the descent here; marked elements further down have
  // their own place in the queue.
  if (child.node_.identical(next)) return;
  PrimitiveElement* before = child.renderElement();
  child.update(next);
  // A replaced primitive is still in memory, so its address cannot be that of the new one.
  if (child.renderElement() != before) renderChildChanged();
}

// Decides whether an element, and with it any state, is kept. The key, the dynamic type and, for
// primitives, the kind must match; a changed key on the same type gives a new element.
bool canUpdate(const Node& current, const Node& next) {
  const Component* a = current.get();
  const Component* b = next.get();
  if (!a || !b) return false;
  if (!(current.key() == next.key())) return false;
  if (typeid(*a) != typeid(*b)) return false;
  if (a->componentKind() == ComponentKind::Primitive &&
      static_cast<const Primitive*>(a)->kind() != static_cast<const Primitive*>(b)->kind())
    return false;
  return true;
}

std::unique_ptr<Element> inflate(const Node& node, ComponentTree& tree) {
  // Dereferences the node, so callers must pass a non-null one; the element is inert until mount.
  switch (node->componentKind()) {
    case ComponentKind::Stateless: return std::make_unique<StatelessElement>(node, tree);
    case ComponentKind::Stateful: return std::make_unique<StatefulElement>(node, tree);
    case ComponentKind::Inherited: return std::make_unique<InheritedElement>(node, tree);
    case ComponentKind::Primitive: break;
  }
  return std::make_unique<PrimitiveElement>(node, tree);
}

// ---- StateBase ---------------------------------------------------------------------

BuildContext& StateBase::context() const {
  assert(element_);
  return *element_;
}

void StateBase::markNeedsBuild() {
  // setState on a state that has left the tree still runs its function but queues nothing.
  if (element_ && !disposed_) element_->markNeedsBuild();
}

}  // namespace engine
