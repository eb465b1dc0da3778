// Input regions: GtkEventBox around the child. On the desktop a right click
// is the long press, and a press held for the long-press time is one too.
// Swipe-to-dismiss and drag and drop follow the pointer inside the window.

#include "engine/gtk/interaction_handles.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeInteractionHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Gesture: return makeGestureHandle(e, c);
    case PrimitiveKind::Focus: return makeFocusHandle(e, c);
    case PrimitiveKind::Dismissible: return makeDismissibleHandle(e, c);
    case PrimitiveKind::Draggable: return makeDraggableHandle(e, c);
    case PrimitiveKind::DragTarget: return makeDragTargetHandle(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
