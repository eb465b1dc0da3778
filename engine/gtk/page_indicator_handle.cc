// Page indicators: a dot per page, the current one marked.

#include "engine/gtk/scrolling_handles.h"

#include <cmath>

#include "engine/gtk/handle.h"
#include "engine/gtk/lazy_list_widget.h"
#include "engine/gtk/scrolling_widgets.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {
namespace {

// Painting and hit testing each work out the row's geometry from the current props, so a change to
// the dot size, gap or centring in one handler has to be made in the other too.
class PageIndicatorHandle final : public Handle {
 public:
  PageIndicatorHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_add_events(area, GDK_BUTTON_RELEASE_MASK | GDK_BUTTON_PRESS_MASK);
    setWidget(area);
    connect(area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
              const auto& p = h->el->props<PageIndicatorProps>();
              const ThemeData& t = h->el->theme();
              double d = p.dotSize, gap = d;
              // The gap is as wide as a dot: three dots of 8 take 24 plus two gaps of 8, 40 in
              // all. The max keeps a count of zero from giving a negative gap.
              double total = p.count * d + std::max(0, p.count - 1) * gap;
              double x0 = (gtk_widget_get_allocated_width(w) - total) / 2, y = gtk_widget_get_allocated_height(w) / 2.0;
              for (int i = 0; i < p.count; ++i) {
                Color c = i == p.current ? p.activeColor.value_or(t.color("primary", 0xFF6750A4))
                                         : p.inactiveColor.value_or(t.color("outlineVariant", 0xFFCAC4D0));
                cairoColor(cr, c);
                cairo_arc(cr, x0 + i * (d + gap) + d / 2, y, d / 2, 0, 2 * G_PI);
                cairo_fill(cr);
              }
              return TRUE;
            }));
    connect(area, "button-release-event", QH_CB(+[](GtkWidget* w, GdkEventButton* ev, Handle* h) -> gboolean {
              const auto& p = h->el->props<PageIndicatorProps>();
              // The same width as in the draw handler, written shorter: 3 * 8 * 2 - 8 = 40.
              double d = p.dotSize, total = p.count * d * 2 - d;
              double x0 = (gtk_widget_get_allocated_width(w) - total) / 2;
              // Adding half a dot puts the borders between cells in the middle of the gaps. In a
              // width of 100 with three dots of 8, x0 is 30 and a click at 47 gives (47 - 30 + 4)
              // / 16 = 1.3, which is dot 1.
              int i = static_cast<int>((ev->x - x0 + d / 2) / (2 * d));
              if (i >= 0 && i < p.count) h->el->selectIndex(i);
              return TRUE;
            }));
  }
  void update() override {
    const auto& p = el->props<PageIndicatorProps>();
    gtk_widget_set_size_request(widget(), static_cast<int>(p.count * p.dotSize * 2), static_cast<int>(p.dotSize * 2));
    // A change of current page leaves the size request as it was, so the repaint has to be asked
    // for.
    gtk_widget_queue_draw(widget());
  }
};

}  // namespace

std::unique_ptr<Handle> makePageIndicatorHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<PageIndicatorHandle>(e, c);
}

}  // namespace engine::gtk
