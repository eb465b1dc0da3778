#pragma once
// The handle of a DraggableSheet (kind DraggableSheet).

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeSheetHandle(PrimitiveElement& e, RendererContext& c);
// Lets `grip` (a sheet's drag handle drawn outside it) drag `sheet` too, for
// as long as the sheet's handle lives; `sheet` must be a DraggableSheet's.
void addSheetGrip(Handle& sheet, GtkWidget* grip);

}  // namespace engine::gtk
