// Dividers: a line with its space, indents and colour.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Paints its line on a GtkDrawingArea: update() only reserves the size across the line and asks
// for a redraw, while the draw handler reads the props afresh each time, so nothing drawn is kept
// in the handle.
class DividerHandle final : public Handle {
 public:
  DividerHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    setWidget(area);
    connect(area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
              const auto& p = h->el->props<DividerProps>();
              double W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w);
              // The divider's own colour wins; without one the theme is asked for "divider", with
              // its "outlineVariant" as the fallback.
              cairoColor(cr, p.color.value_or(
                                 h->el->theme().color("divider", h->el->theme().color("outlineVariant", 0x1F000000))));
              if (p.axis == Axis::Horizontal) {
                // Centred across the area: a height of 16 and a thickness of 1 put the top at 7.5.
                // Indents wider than the area, say 60 and 50 in 100, would give -10, which cairo
                // would draw backwards; the clamp makes it 0.
                cairo_rectangle(cr, p.indent, (H - p.thickness) / 2, std::max(0.0, W - p.indent - p.endIndent),
                                p.thickness);
              } else {
                cairo_rectangle(cr, (W - p.thickness) / 2, p.indent, p.thickness,
                                std::max(0.0, H - p.indent - p.endIndent));
              }
              cairo_fill(cr);
              // TRUE ends the "draw" emission, so no later handler paints over the line.
              return TRUE;
            }));
    setAccessibleRole(area, ATK_ROLE_SEPARATOR);
  }
  void update() override {
    const auto& p = el->props<DividerProps>();
    // The larger of the two, so that a line thicker than its space still fits. The cast drops
    // fractions: 16.5 reserves 16.
    int extent = static_cast<int>(std::max(p.space, p.thickness));
    if (p.axis == Axis::Horizontal) {
      // -1 sets no minimum along the line, which leaves its length to the parent's layout.
      gtk_widget_set_size_request(widget(), -1, extent);
    } else {
      gtk_widget_set_size_request(widget(), extent, -1);
    }
    // A new colour or indent leaves the size request as it was, so the redraw has to be asked for.
    gtk_widget_queue_draw(widget());
  }
};

}  // namespace

std::unique_ptr<Handle> makeDividerHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DividerHandle>(e, c);
}

}  // namespace engine::gtk
