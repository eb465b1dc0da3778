#pragma once
// The overlay handles: the root, modal routes, floating messages and menus.

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeRootHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeModalRouteHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeFloatingMessageHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeMenuListHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeMenuItemHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
