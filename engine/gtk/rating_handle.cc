// Ratings: a row of stars drawn from the icon font; a click sets the value.

#include "engine/gtk/control_handles.h"

#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Star i fills the square that starts at i * size, both when painted and when clicked, so the two
// handlers have to keep the same spacing. The click only reports a value; the stars change once
// the props do.
class RatingHandle final : public Handle {
 public:
  RatingHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_add_events(area, GDK_BUTTON_RELEASE_MASK | GDK_BUTTON_PRESS_MASK);
    setWidget(area);
    connect(area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
              const auto& p = h->el->props<RatingProps>();
              Color on = p.color.value_or(Color(0xFFFFB300));
              Color off = h->el->theme().color("outlineVariant", 0xFFCAC4D0);
              std::string full = iconText("star"), half = iconText("star_half"), empty = iconText("star_border");
              auto held = GObjectPtr<PangoLayout>::adopt(gtk_widget_create_pango_layout(w, nullptr));
              PangoLayout* layout = held.get();
              PangoFontDescription* fd = pango_font_description_from_string("Material Icons");
              // An absolute size is in device units, so the glyphs match the p.size grid whatever
              // the font resolution is.
              pango_font_description_set_absolute_size(fd, p.size * PANGO_SCALE);
              pango_layout_set_font_description(layout, fd);
              for (int i = 0; i < p.max; ++i) {
                // How much of star i is filled. For a value of 3.5, stars 0 to 2 get 1 or more and
                // are full, star 3 gets 0.5 and is half, and star 4 gets -0.5 and is empty. A
                // value of 3.3 leaves star 3 empty, since 0.3 is below a half.
                double v = p.value - i;
                const std::string& glyph = v >= 1 ? full : (v >= 0.5 ? half : empty);
                pango_layout_set_text(layout, glyph.c_str(), -1);
                cairoColor(cr, v >= 0.5 ? on : off);
                cairo_move_to(cr, i * p.size, 0);
                pango_cairo_show_layout(cr, layout);
              }
              // The layout took its own copy of the description, so this one is ours to free.
              pango_font_description_free(fd);
              return TRUE;
            }));
    connect(area, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              const auto& p = h->el->props<RatingProps>();
              // Without a handler the rating is read-only, and FALSE lets the click go on to the
              // widgets around it.
              if (!p.onChanged) return FALSE;
              double v = ev->x / p.size;
              // Rounds up, so touching any part of a star counts it. With a size of 24, a click at
              // 50 is 2.08 stars in: 2.5 when halves are allowed, otherwise 3.
              double value = p.allowHalf ? std::ceil(v * 2) / 2 : std::ceil(v);
              // A button pressed here can be released outside the widget, which puts x below zero
              // or past the last star.
              h->el->valueChanged(std::clamp(value, 0.0, double(p.max)), true);
              return TRUE;
            }));
  }
  void update() override {
    const auto& p = el->props<RatingProps>();
    gtk_widget_set_size_request(widget(), static_cast<int>(p.size * p.max), static_cast<int>(p.size));
    std::string name =
        p.semantics.label.empty() ? std::to_string(p.value) + " of " + std::to_string(p.max) : p.semantics.label;
    setAccessible(widget(), name, SemanticRole::Slider);
    // A new value leaves the size unchanged, so the repaint is asked for explicitly.
    gtk_widget_queue_draw(widget());
  }
};

}  // namespace

std::unique_ptr<Handle> makeRatingHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<RatingHandle>(e, c);
}

}  // namespace engine::gtk
