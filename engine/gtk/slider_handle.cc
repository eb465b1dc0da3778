// Sliders: a GtkScale; the element keeps the value within divisions.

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

// Values go both ways: update writes the props into the scale, and the scale's signals hand the
// user's value to the element, followed by a resync of this handle.
class SliderHandle final : public Handle {
 public:
  SliderHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    scale_ = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, nullptr);
    gtk_scale_set_draw_value(GTK_SCALE(scale_), FALSE);
    setWidget(scale_);
    connect(scale_, "value-changed", QH_CB(+[](GtkRange* r, SliderHandle* h) {
              // Setting the range or value in update also emits this signal, and those writes must
              // not come back as the user's changes.
              if (h->quiet_) return;
              h->el->valueChanged(gtk_range_get_value(r), false);
              h->ctx->resyncLater(h);
            }));
    connect(scale_, "button-release-event", QH_CB(+[](GtkWidget* w, GdkEventButton*, SliderHandle* h) -> gboolean {
              // The release passes true where changes along the way pass false, so the element can
              // tell the end of a drag from its steps.
              h->el->valueChanged(gtk_range_get_value(GTK_RANGE(w)), true);
              h->ctx->resyncLater(h);
              return FALSE;
            }));
  }
  void update() override {
    const auto& p = el->props<SliderProps>();
    Quiet q(quiet_);
    // An empty or reversed range is widened to one unit: min 5 and max 5 give 5 to 6. This keeps
    // the step above zero and the bounds of std::clamp in order.
    double max = p.max > p.min ? p.max : p.min + 1;
    gtk_range_set_range(GTK_RANGE(scale_), p.min, max);
    // From 0 to 10 with 5 divisions the step is 2; without divisions it is a hundredth of the
    // range, 0.1.
    double step = p.divisions > 0 ? (max - p.min) / p.divisions : (max - p.min) / 100;
    gtk_range_set_increments(GTK_RANGE(scale_), step, step * 10);
    gtk_scale_set_digits(GTK_SCALE(scale_), p.divisions > 0 ? 2 : 3);
    // A negative count turns off GTK's own rounding of the value.
    gtk_range_set_round_digits(GTK_RANGE(scale_), -1);
    gtk_range_set_value(GTK_RANGE(scale_), std::clamp(p.value, p.min, max));
    gtk_widget_set_sensitive(scale_, el->enabled());
    gtk_widget_set_tooltip_text(scale_, p.label.empty() ? nullptr : p.label.c_str());
    gtk_widget_set_size_request(scale_, 160, -1);
    setAccessible(scale_, p.semantics.label.empty() ? p.label : p.semantics.label, SemanticRole::Slider);
  }

 private:
  GtkWidget* scale_;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeSliderHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<SliderHandle>(e, c);
}

}  // namespace engine::gtk
