#pragma once
// Renderer: what draws primitive elements. The engine calls it during a
// frame; the renderer calls back into PrimitiveElement with user input and
// layout results (see docs/engine-ui.md for the whole contract).

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/primitive.h"

namespace engine {

class PrimitiveElement;

// The renderer's own object for one primitive element (a widget wrapper,
// a headless layout box). Owned by the element; deleted after destroy().
class NativeHandle {
 public:
  virtual ~NativeHandle() = default;
};

struct RenderChild {
  Slot slot;
  PrimitiveElement* element;
  friend bool operator==(const RenderChild&, const RenderChild&) = default;
};

enum class StateChange {
  Text,        // the text controller's text or selection changed from code
  Validation,  // a text field's shown error changed (form validation)
  Refreshing,  // refresh started or ended
  Page,        // the page controller / current page changed from code
  Tab,         // the tab controller's index changed
  Image,       // the image load state changed
  Visual,      // anything else derived from engine-side state
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A primitive element joined the tree. Its props are readable; its children
  // are not mounted yet (they follow, then setChildren).
  virtual std::unique_ptr<NativeHandle> create(PrimitiveElement& element) = 0;
  // The element has new props (`old` is the previous primitive of the same kind).
  virtual void update(PrimitiveElement& element, const Primitive& old) = 0;
  // From now on the native children of `parent` are exactly `children`, in
  // order. Called after the children were created, deepest parents first.
  virtual void setChildren(PrimitiveElement& parent, const std::vector<RenderChild>& children) = 0;
  // The element left the tree; called at the end of the frame, after every
  // setChildren of that frame, children before parents. The handle is deleted
  // next, or later (after the next paint) when `detached` holds for the top of
  // the subtree that left.
  virtual void destroy(PrimitiveElement& element) {}
  // The native view of a departed subtree's top is already out of everything
  // shown, so destroying it can wait.
  virtual bool detached(const PrimitiveElement& element) const { return false; }
  // The root primitive (kind Root) after the first frame.
  virtual void setRoot(PrimitiveElement* root) = 0;
  // Engine-side state shown by the element changed.
  virtual void stateChanged(PrimitiveElement& element, StateChange what) {}
  // Code asked for keyboard focus on a focusable element (text field, button, Focus region).
  virtual void requestFocus(PrimitiveElement& element) {}
  // Code asked a scroll view (Scroll, List, Grid, CollapsingHeader) to move to `offset`.
  virtual void scrollTo(PrimitiveElement& element, double offset) {}
  // Code asked a List builder to bring item `index` into view with its start
  // `alignment` of the free room down the viewport (0 at the top, 1 its end
  // at the bottom). Exact whatever the extents of the items: the renderer
  // builds and measures the items it needs and keeps the item there until
  // they have settled, or until another scroll (the user's, scrollTo).
  virtual void showItem(PrimitiveElement& element, int index, double alignment) {}
  // The offset at which item `index` would be shown so, as far as the
  // renderer knows now (items not measured yet count as an estimate); none
  // when it cannot tell (nothing laid out yet).
  virtual std::optional<double> itemOffset(PrimitiveElement& element, int index, double alignment) {
    return std::nullopt;
  }
  // A frame finished (after all of the calls above).
  virtual void frameFinished() {}
  // True: a child that an indexed stack, a page view or a tab view does not
  // show, and everything below it, is created only when first shown (then
  // kept). Until then its handle is null and the renderer hears nothing of it
  // but destroy (its parent's setChildren still lists it). A renderer whose
  // finders or layout read hidden children keeps the default.
  virtual bool createsOnlyShown() const { return false; }
};

}  // namespace engine
