#pragma once
// The control handles (buttons, fields, toggles, choices, steppers,
// progress, ratings, sliders). Toggle-like widgets are controlled: a user
// change goes to the element, and the widget shows the props again at the
// end of the frame (the new value when the app took it).

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeButtonHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeTextFieldHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeToggleHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeSegmentedHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeChipHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeDropdownHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeMenuButtonHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeStepperHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeProgressHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeRatingHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeSliderHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
