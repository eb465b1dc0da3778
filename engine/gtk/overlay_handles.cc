// Overlays: the root, modal routes, floating messages and menus, one family
// per file.

#include "engine/gtk/overlay_handles.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeOverlayHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Root: return makeRootHandle(e, c);
    case PrimitiveKind::ModalRoute: return makeModalRouteHandle(e, c);
    case PrimitiveKind::FloatingMessage: return makeFloatingMessageHandle(e, c);
    case PrimitiveKind::MenuList: return makeMenuListHandle(e, c);
    case PrimitiveKind::MenuItem: return makeMenuItemHandle(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
