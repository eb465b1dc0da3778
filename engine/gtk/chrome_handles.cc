// Chrome: dividers, badges, list tiles, app bars, scaffolds, tab bars,
// navigation, dialogs, sheets and pickers, one handle per file.

#include "engine/gtk/chrome_handles.h"
#include "engine/gtk/sheet_handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeChromeHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Divider: return makeDividerHandle(e, c);
    case PrimitiveKind::Badge: return makeBadgeHandle(e, c);
    case PrimitiveKind::ListTile: return makeListTileHandle(e, c);
    case PrimitiveKind::AppBar: return makeAppBarHandle(e, c);
    case PrimitiveKind::Scaffold: return makeScaffoldHandle(e, c);
    case PrimitiveKind::TabBar: return makeTabBarHandle(e, c);
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar: return makeNavigationHandle(e, c);
    case PrimitiveKind::Dialog: return makeDialogHandle(e, c);
    case PrimitiveKind::DraggableSheet: return makeSheetHandle(e, c);
    case PrimitiveKind::DatePicker: return makeDatePickerHandle(e, c);
    case PrimitiveKind::TimePicker: return makeTimePickerHandle(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
