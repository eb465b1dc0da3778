/*
 * Drains the queued work in a fixed order: runFrame rebuilds marked elements, then flush relists
 * render children, retires replaced subtrees and passes focus and scroll requests to the renderer.
 * Replaced subtrees are unmounted at once but stay in memory, going from graveyard_ to buried_ to
 * disposing_, so that build and relist pointers into them remain valid until those queues are
 * drained. The GLib scheduler at the end supplies the idle callbacks that run frames and spread
 * out the disposal.
 */
#include "engine/ui/component_tree.h"

#include <glib.h>

#include <algorithm>

#include "engine/ui/error_boundary.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/overlay_host.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/primitives/interaction.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/window_metrics.h"

namespace engine {

Node makeOverlayRoot(Node app, OverlayHost* host);  // overlay.cc

ComponentTree::ComponentTree(Renderer& renderer, FrameScheduler& scheduler, Size windowSize)
    : renderer_(&renderer),
      scheduler_(&scheduler),
      windowSize_(windowSize),
      overlay_(std::make_unique<OverlayHost>(*this)),
      runningKeys_(std::make_shared<RunningKeys>()) {
  runningKeys_->tree = this;
}

ComponentTree::~ComponentTree() {
  // Cut first: the shared counts may outlive the tree, and an action that ends during the
  // unmounting below must not call back into it.
  runningKeys_->tree = nullptr;
  unmountAll();
  disposeBuried();
}

bool ComponentTree::actionKeyRunning(const std::string& key) const { return runningKeys_->counts.contains(key); }

void ComponentTree::RunningKeys::begin(const std::string& key) {
  // Starts are counted, so two running actions with the same key give 2 and the key stays busy
  // until both have ended.
  ++counts[key];
  if (tree) tree->actionKeyChanged(key);
}

void ComponentTree::RunningKeys::end(const std::string& key) {
  auto it = counts.find(key);
  if (it == counts.end()) return;
  // No entry is kept at zero, because actionKeyRunning only asks whether the key is present.
  if (--it->second == 0) counts.erase(it);
  if (tree) tree->actionKeyChanged(key);
}

void ComponentTree::actionKeyChanged(const std::string& key) {
  if (!root_) return;
  std::function<void(Element&)> visit = [&](Element& e) {
    if (auto* p = dynamic_cast<PrimitiveElement*>(&e); p && p->actionKey() == key) p->busyChanged();
    e.forEachChild(visit);
  };
  visit(*root_);
  actionKeys_.notifyListeners();
}

Node ComponentTree::wrap(Node app) { return Node(WindowMetrics(WindowMetricsData{windowSize_, 1.0}, std::move(app))); }

void ComponentTree::mount(Node app) {
  unmountAll();
  app_ = makeOverlayRoot(std::move(app), overlay_.get());
  root_ = inflate(wrap(app_), *this);
  building_ = true;
  root_->mount(nullptr);
  building_ = false;
  flush();
  rootAnnounced_ = true;
  renderer_->setRoot(rootPrimitive());
}

void ComponentTree::unmountAll() {
  if (!root_) return;
  focus_ = nullptr;
  root_->unmount();
  bury(std::move(root_));
  flush();
  disposeBuried();
  if (rootAnnounced_) renderer_->setRoot(nullptr);
  rootAnnounced_ = false;
  // States are gone; awaiters of open dialogs now hear "dismissed".
  overlay_->closeAll();
}

PrimitiveElement* ComponentTree::rootPrimitive() const { return root_ ? root_->renderElement() : nullptr; }

void ComponentTree::setWindowSize(Size size) {
  if (size == windowSize_) return;
  windowSize_ = size;
  if (!root_) return;
  building_ = true;
  // wrap gives the same outer component type each time, so the root is updated without asking
  // canUpdate.
  root_->update(wrap(app_));
  building_ = false;
  requestFrame();
}

void ComponentTree::requestFrame() {
  if (framePending_) return;
  framePending_ = true;
  scheduler_->scheduleFrame();
}

void ComponentTree::scheduleBuild(Element* e) {
  dirty_.push_back(e);
  requestFrame();
}

void ComponentTree::forgetDirty(Element* e) { std::erase(dirty_, e); }

void ComponentTree::noteRenderChildren(PrimitiveElement* e) { relist_.push_back(e); }

void ComponentTree::bury(std::unique_ptr<Element> e) { graveyard_.push_back(std::move(e)); }

void ComponentTree::forgetPrimitive(PrimitiveElement* e) {
  std::erase(focusRequests_, e);
  std::erase_if(scrollRequests_, [e](const auto& r) { return r.first == e; });
}

void ComponentTree::runFrame() {
  framePending_ = false;
  if (!root_) return;
  building_ = true;
  // A rebuild may mark further elements; they land in the emptied dirty_ and are built by another
  // pass in the same frame.
  while (!dirty_.empty()) {
    auto batch = std::move(dirty_);
    dirty_.clear();
    for (Element* e : batch) e->inDirtyList_ = false;
    // Parents first: updating a parent may already rebuild a child of the batch, which clears the
    // child's dirty_ and lets the check below skip it. An element unmounted meanwhile is skipped
    // too; its pointer is still valid because buried subtrees are freed in flush at the earliest.
    std::sort(batch.begin(), batch.end(), [](Element* a, Element* b) { return a->depth_ < b->depth_; });
    for (Element* e : batch) {
      if (!e->dirty_ || !e->mounted_) continue;
      try {
        e->rebuild();
      } catch (...) {
        // The boundary above shows its fallback, built in this same frame.
        if (!reportFault(*e, std::current_exception())) {
          building_ = false;
          throw;
        }
      }
    }
  }
  building_ = false;
  flush();
  ++frames_;
}

namespace {

// The renderer forgets the primitives at once (nothing of theirs is synced again) ...
void forgetPrimitives(Element& e, Renderer& r) {
  e.forEachChild([&](Element& c) { forgetPrimitives(c, r); });
  if (e.kind() == ComponentKind::Primitive) r.destroy(static_cast<PrimitiveElement&>(e));
}

// ... and their native handles go when the subtree is disposed of.
void collectPrimitives(Element& e, std::vector<PrimitiveElement*>& out) {
  // Children are added before their parent, the order in which the handles are later released.
  e.forEachChild([&](Element& c) { collectPrimitives(c, out); });
  if (e.kind() == ComponentKind::Primitive) out.push_back(static_cast<PrimitiveElement*>(&e));
}

void releaseHandles(Element& e) {
  std::vector<PrimitiveElement*> all;
  collectPrimitives(e, all);
  for (PrimitiveElement* p : all) p->releaseHandle().reset();
}

}  // namespace

// The order matters: relisting comes before the graveyard is emptied, since relist_ may point into
// it, and focus and scrolling come last, once the new children are in place.
void ComponentTree::flush() {
  if (!relist_.empty()) {
    auto list = std::move(relist_);
    relist_.clear();
    // Deepest first; the address breaks ties so that repeated entries become neighbours, which
    // std::unique needs to drop them.
    std::sort(list.begin(), list.end(), [](PrimitiveElement* a, PrimitiveElement* b) {
      return a->depth_ != b->depth_ ? a->depth_ > b->depth_ : a < b;
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (PrimitiveElement* p : list)
      if (p->mounted_) p->relistRenderChildren();
  }
  if (!graveyard_.empty()) {
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    for (auto& e : dead) {
      forgetPrimitives(*e, *renderer_);
      PrimitiveElement* top = e->renderElement();
      // A detached subtree can wait for idle time; one without a primitive, or not detached, goes
      // now, handles before elements.
      if (top && renderer_->detached(*top)) {
        buried_.push_back(std::move(e));
      } else {
        releaseHandles(*e);
        e.reset();
      }
    }
    if (!buried_.empty() && !scheduler_->scheduleDisposal()) disposeBuried();
  }
  auto focus = std::move(focusRequests_);
  focusRequests_.clear();
  for (PrimitiveElement* p : focus)
    if (p->mounted_) renderer_->requestFocus(*p);
  auto scrolls = std::move(scrollRequests_);
  scrollRequests_.clear();
  for (auto& [p, offset] : scrolls)
    if (p->mounted_) renderer_->scrollTo(*p, offset);
  renderer_->frameFinished();
}

// Works in rounds: take all of buried_, list its handles, release them one by one, then destroy
// the elements. handlesLeft_ points into disposing_, so the elements go only once the list is
// empty, and a call that ran out of time is resumed by the next.
bool ComponentTree::disposeBuried(std::chrono::steady_clock::time_point until) {
  for (;;) {
    if (handlesLeft_.empty()) {
      disposing_.clear();
      if (buried_.empty()) return true;
      disposing_ = std::move(buried_);
      buried_.clear();
      for (auto& e : disposing_) collectPrimitives(*e, handlesLeft_);
      std::reverse(handlesLeft_.begin(), handlesLeft_.end());  // taken from the back
    }
    // A widget at a time, so that a page of widgets never holds up a frame or an answer for long.
    for (int n = 0; !handlesLeft_.empty(); ++n) {
      // The clock is read every 32 handles: for 70 handles at counts 0, 32 and 64. A deadline
      // already past releases none.
      if (n % 32 == 0 && std::chrono::steady_clock::now() >= until) return false;
      handlesLeft_.back()->releaseHandle().reset();
      handlesLeft_.pop_back();
    }
  }
}

void ComponentTree::setFocus(FocusNode* node) {
  if (focus_ == node) return;
  FocusNode* old = focus_;
  // Set before the announcements, so callbacks that ask for the focus see the new node.
  focus_ = node;
  auto announce = [](FocusNode* n, bool on) {
    n->focused_ = on;
    if (PrimitiveElement* e = n->element_; e && e->primitiveKind() == PrimitiveKind::Focus) {
      // A copy, so that a callback which replaces the element's props does not destroy the
      // function while it runs.
      auto fn = e->props<FocusProps>().onFocusChange;
      if (fn) fn(on);
    }
    n->notifyListeners();
  };
  if (old) announce(old, false);
  if (node) announce(node, true);
}

void ComponentTree::requestFocusOn(PrimitiveElement* e) {
  FocusNode* n = e->focusNode();
  if (!n) return;
  setFocus(n);
  focusRequests_.push_back(e);
  requestFrame();
}

void ComponentTree::requestScroll(PrimitiveElement* e, double offset) {
  scrollRequests_.emplace_back(e, offset);
  requestFrame();
}

namespace {

void collectFields(Element& e, bool onstage, std::vector<PrimitiveElement*>& out) {
  if (e.kind() == ComponentKind::Primitive) {
    auto& p = static_cast<PrimitiveElement&>(e);
    if (p.primitiveKind() == PrimitiveKind::TextField && onstage) {
      const auto& props = p.props<TextFieldProps>();
      if (props.enabled && !props.readOnly) out.push_back(&p);
    }
    if (p.primitiveKind() == PrimitiveKind::Visibility && !p.props<VisibilityProps>().visible) onstage = false;
    // A negative value shows all children. Otherwise only Slot::Children entries are numbered, so
    // with index 1 shown of three, the first and third are offstage while children in other slots
    // keep the parent's state.
    int shown = p.shownChild();
    int index = 0;
    for (const auto& c : p.children()) {
      bool on = onstage;
      if (c.slot == Slot::Children && shown >= 0) on = onstage && index == shown;
      if (c.slot == Slot::Children) ++index;
      collectFields(*c.element, on, out);
    }
    return;
  }
  e.forEachChild([&](Element& c) { collectFields(c, onstage, out); });
}

}  // namespace

void ComponentTree::moveFocus(bool forward) {
  if (!root_) return;
  std::vector<PrimitiveElement*> fields;
  Element* scope = root_.get();
  if (PrimitiveElement* top = overlay_->topRouteElement()) scope = top;
  collectFields(*scope, true, fields);
  if (fields.empty()) return;
  int at = -1;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i]->focusNode() == focus_) at = int(i);
  // With no listed field focused, at is -1: forward gives 0, backward the last index. With three
  // fields, forward from index 2 gives 3, which clears the focus instead of wrapping.
  int next = forward ? at + 1 : (at < 0 ? int(fields.size()) - 1 : at - 1);
  if (next < 0 || next >= int(fields.size())) {
    setFocus(nullptr);
    return;
  }
  requestFocusOn(fields[size_t(next)]);
}

// ---- GLibFrameScheduler -------------------------------------------------------------------

GLibFrameScheduler::~GLibFrameScheduler() {
  // Both callbacks hold a bare pointer to this object, so neither source may outlive it.
  if (source_) g_source_remove(source_);
  if (disposal_) g_source_remove(disposal_);
}

bool GLibFrameScheduler::scheduleDisposal() {
  if (!tree_) return false;
  if (disposal_) return true;
  // Below GTK's redraw priority: the frame that replaced the subtree is drawn first.
  disposal_ = g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer self) -> gboolean {
        auto* s = static_cast<GLibFrameScheduler*>(self);
        // A few milliseconds at a time, at idle priority: input, answers and frames go first.
        if (s->tree_ && !s->tree_->disposeBuried(std::chrono::steady_clock::now() + std::chrono::milliseconds(2)))
          return G_SOURCE_CONTINUE;
        // Zero lets the next scheduleDisposal add a source and keeps the destructor from removing
        // a finished one.
        s->disposal_ = 0;
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  return true;
}

void GLibFrameScheduler::scheduleFrame() {
  if (source_ || !tree_) return;
  // Just above GTK's redraw priority, so a frame's widgets are updated before they are drawn.
  source_ = g_idle_add_full(
      G_PRIORITY_HIGH_IDLE + 15,
      [](gpointer self) -> gboolean {
        auto* s = static_cast<GLibFrameScheduler*>(self);
        // Cleared before runFrame, because scheduleFrame does nothing while source_ is set and a
        // frame requested during this one would be lost.
        s->source_ = 0;
        if (s->tree_) s->tree_->runFrame();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

}  // namespace engine
