#pragma once
// The input-region handles: gestures, focus, dismissibles, drag and drop.

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeGestureHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeFocusHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeDismissibleHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeDragTargetHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeDraggableHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
