/*
 * Each factory builds the handle for one sort of chrome and passes its ownership to the caller;
 * makeChromeHandle chooses among them by the element's primitive kind, and takes the draggable
 * sheet's factory from a header of its own.
 */
#pragma once
// The chrome handles: dividers, badges, list tiles, app bars, scaffolds, tab
// bars, navigation, dialogs and pickers.

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeDividerHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeBadgeHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeListTileHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeAppBarHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeScaffoldHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeTabBarHandle(PrimitiveElement& e, RendererContext& c);
// Serves two kinds: NavigationRail and NavigationBar elements both come here.
std::unique_ptr<Handle> makeNavigationHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeDialogHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeDatePickerHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeTimePickerHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
