// Scrolling and paging: GtkScrolledWindow around a layout, lazy lists that
// build only what is near the viewport, pull-to-refresh as overscroll at the
// top (plus F5 / Ctrl+R), pages in a GtkStack, collapsing headers.

#include "engine/gtk/scrolling_handles.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {

std::unique_ptr<Handle> makeScrollingHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Scroll: return makeScrollHandle(e, c);
    case PrimitiveKind::List:
      if (e.props<ListProps>().shrinkWrap) return makeScrollHandle(e, c);
      return makeLazyListHandle(e, c);
    case PrimitiveKind::Grid: return makeLazyListHandle(e, c);
    case PrimitiveKind::Refresh: return makeRefreshHandle(e, c);
    case PrimitiveKind::PageView:
    case PrimitiveKind::TabView:
    case PrimitiveKind::PageStack: return makePagedHandle(e, c);
    case PrimitiveKind::PageIndicator: return makePageIndicatorHandle(e, c);
    case PrimitiveKind::CollapsingHeader: return makeCollapsingHeaderHandle(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
