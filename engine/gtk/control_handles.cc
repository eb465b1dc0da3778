// Controls: buttons, text fields, toggles, segments, chips, drop-downs,
// menus, steppers, progress, ratings and sliders, one handle per file.

#include "engine/gtk/control_handles.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeControlHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Button: return makeButtonHandle(e, c);
    case PrimitiveKind::TextField: return makeTextFieldHandle(e, c);
    // The three toggle kinds share one handle; the element goes along, so its kind can still be
    // read there.
    case PrimitiveKind::Checkbox:
    case PrimitiveKind::Switch:
    case PrimitiveKind::Radio: return makeToggleHandle(e, c);
    case PrimitiveKind::Segmented: return makeSegmentedHandle(e, c);
    case PrimitiveKind::Chip: return makeChipHandle(e, c);
    case PrimitiveKind::Dropdown: return makeDropdownHandle(e, c);
    case PrimitiveKind::MenuButton: return makeMenuButtonHandle(e, c);
    case PrimitiveKind::Stepper: return makeStepperHandle(e, c);
    case PrimitiveKind::Rating: return makeRatingHandle(e, c);
    case PrimitiveKind::Slider: return makeSliderHandle(e, c);
    case PrimitiveKind::Progress: return makeProgressHandle(e, c);
    // Null tells the caller that the kind is not a control, so the result must be tested before
    // use. The default also keeps the compiler quiet about an unlisted kind: a new control that
    // gets no case here ends up as null.
    default: return nullptr;
  }
}

}  // namespace engine::gtk
