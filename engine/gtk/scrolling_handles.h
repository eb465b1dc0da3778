#pragma once
// The scrolling handles: scroll views, lazy lists, refresh, pages, page
// indicators and collapsing headers.

#include <memory>

#include "engine/gtk/handle.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeScrollHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeLazyListHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeRefreshHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makePagedHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makePageIndicatorHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeCollapsingHeaderHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
