#pragma once
// The handle of a DraggableSheet (kind DraggableSheet).

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeSheetHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
