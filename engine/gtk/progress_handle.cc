// Progress indicators: linear bars, circles and rings, determinate or not.

#include "engine/gtk/control_handles.h"

#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/progress_bar_colors.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Linear progress is a GtkProgressBar (styled by the theme), circular and
// ring progress a drawn arc.
class ProgressHandle final : public Handle {
 public:
  // The indicator is made here so that update() has one to compare the kind against; value, size
  // and colours wait for update().
  ProgressHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(layout_widget_new(rules(e.props<ProgressProps>().kind == ProgressKind::Linear)));
    makeIndicator(e.props<ProgressProps>().kind == ProgressKind::Linear);
  }

  void update() override {
    const auto& p = el->props<ProgressProps>();
    const bool linear = p.kind == ProgressKind::Linear;
    // Only a move between linear and the drawn kinds needs another widget. Circle and ring share
    // the drawing area, and paintArc() reads the kind each time.
    if (linear != GTK_IS_PROGRESS_BAR(indicator_)) {
      layout_widget_set_spec(widget(), rules(linear));
      makeIndicator(linear);
    }
    if (linear) {
      // Clamped, so 1.2 shows as a full bar. Without a value the fraction is left alone and step()
      // pulses the bar instead.
      if (p.value) gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(indicator_), std::clamp(*p.value, 0.0, 1.0));
      gtk_widget_set_size_request(indicator_, -1, static_cast<int>(p.strokeWidth));
      showProgressBarColors(indicator_, p.color, p.trackColor);
    } else {
      gtk_widget_set_size_request(indicator_, static_cast<int>(p.size), static_cast<int>(p.size));
    }
    // The ticker runs only while there is no value. Testing active() keeps further updates from
    // restarting it, and the first value to arrive cancels it.
    if (!p.value && !ticker_.active()) {
      ticker_ = Clock::current().ambient(kIndicatorTick, [this] { step(); });
    } else if (p.value) {
      ticker_.cancel();
    }
    setAccessible(indicator_, p.semantics.label, SemanticRole::ProgressBar);
    // Colours, stroke and value of an arc are read while painting, so they show only after a
    // redraw.
    gtk_widget_queue_draw(indicator_);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    center_ = slotWidget(children, Slot::Content);
    showChildren();
  }

 private:
  // A bar spans the column it stands in; an arc sits in the middle of its
  // box with the centre node over it.
  static LayoutSpec rules(bool linear) {
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    s.stackAlignment = Alignment::center();
    s.stackExpand = linear;
    s.fillWidth = linear;
    return s;
  }

  // Replaces whatever indicator there is; the constructor's call finds none. The centre widget is
  // kept across the swap, and showChildren() at the end hands the layout the new list.
  void makeIndicator(bool linear) {
    if (indicator_) gtk_container_remove(GTK_CONTAINER(widget()), indicator_);
    if (linear) {
      indicator_ = gtk_progress_bar_new();
    } else {
      indicator_ = gtk_drawing_area_new();
      connect(indicator_, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, ProgressHandle* h) -> gboolean {
                h->paintArc(w, cr);
                return TRUE;
              }));
    }
    owned(this, indicator_);
    showChildren();
  }

  void showChildren() {
    // The indicator comes first so that the centre widget lies over it.
    std::vector<GtkWidget*> kids{indicator_};
    if (center_) kids.push_back(center_);
    layout_widget_set_children(widget(), kids);
  }

  void step() {
    // The phase moves on for bars too, but only paintArc() reads it.
    phase_ += kIndicatorStep;
    if (GTK_IS_PROGRESS_BAR(indicator_)) {
      gtk_progress_bar_pulse(GTK_PROGRESS_BAR(indicator_));
    } else {
      gtk_widget_queue_draw(indicator_);
    }
  }

  void paintArc(GtkWidget* w, cairo_t* cr) {
    const auto& p = el->props<ProgressProps>();
    double W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w);
    // A stroke is centred on its path, so half its width is taken off to stay inside the widget: a
    // box of 48 with a stroke of 4 gives 24 - 2 = 22, and the outer edge falls at 24.
    double r = std::min(W, H) / 2 - p.strokeWidth / 2;
    // Nothing is drawn when the stroke is as wide as the box or wider, where the radius would be
    // zero or negative.
    if (r <= 0) return;
    cairo_set_line_width(cr, p.strokeWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A ring always has a track, with a theme colour if need be; a circle has one only when the
    // props name its colour.
    if (p.trackColor || p.kind == ProgressKind::Ring) {
      cairoColor(cr, p.trackColor.value_or(el->theme().color("surfaceVariant", 0xFFE7E0EC)));
      cairo_arc(cr, W / 2, H / 2, r, 0, 2 * G_PI);
      cairo_stroke(cr);
    }
    cairoColor(cr, p.color.value_or(el->theme().color("primary", 0xFF6750A4)));
    // Twelve o'clock. Cairo's angles grow clockwise on screen, so a value of 0.25 sweeps a quarter
    // turn and ends at three o'clock.
    double start = -G_PI / 2, sweep;
    if (p.value) {
      sweep = 2 * G_PI * std::clamp(*p.value, 0.0, 1.0);
    } else {
      ArcSweep a = indeterminateArc(phase_);
      start = a.start;
      sweep = a.sweep;
    }
    // With round caps, an arc of no length could still leave a dot, so a value of zero draws none.
    if (sweep > 0) {
      cairo_arc(cr, W / 2, H / 2, r, start, start + sweep);
      cairo_stroke(cr);
    }
  }

  GtkWidget* indicator_ = nullptr;
  GtkWidget* center_ = nullptr;
  Timer ticker_;
  double phase_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makeProgressHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ProgressHandle>(e, c);
}

}  // namespace engine::gtk
