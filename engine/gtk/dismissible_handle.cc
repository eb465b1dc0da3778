// Swipe to dismiss, following the pointer inside the window.

#include "engine/gtk/interaction_handles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/gtk/handle.h"
#include "engine/gtk/interaction_widgets.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/slide_box.h"
#include "engine/ui/primitives/interaction.h"

namespace engine::gtk {
namespace {

// Moves a value towards a target on the widget's frame clock (slides of a
// dismissible), then runs `done`.
class Slide {
 public:
  explicit Slide(std::function<void(double)> apply) : apply_(std::move(apply)) {}
  ~Slide() { stop(); }
  void run(GtkWidget* w, double from, double to, std::function<void()> done) {
    stop();
    widget_ = w;
    from_ = from;
    to_ = to;
    done_ = std::move(done);
    start_ = -1;
    tick_ = gtk_widget_add_tick_callback(
        w,
        +[](GtkWidget*, GdkFrameClock* clock, gpointer data) -> gboolean {
          auto* s = static_cast<Slide*>(data);
          gint64 now = gdk_frame_clock_get_frame_time(clock);
          if (s->start_ < 0) s->start_ = now;
          double t = std::min(1.0, double(now - s->start_) / kDurationUs);
          double eased = 1 - std::pow(1 - t, 3);
          s->apply_(s->from_ + (s->to_ - s->from_) * eased);
          if (t < 1) return G_SOURCE_CONTINUE;
          s->tick_ = 0;
          if (auto done = std::move(s->done_)) done();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
  void stop() {
    if (tick_) gtk_widget_remove_tick_callback(widget_, tick_);
    tick_ = 0;
  }

 private:
  static constexpr double kDurationUs = 200'000;
  std::function<void(double)> apply_;
  std::function<void()> done_;
  GtkWidget* widget_ = nullptr;
  guint tick_ = 0;
  double from_ = 0, to_ = 0;
  gint64 start_ = -1;
};

// Drags past this share of the item's size dismiss it (the tester's rule too).
constexpr double kDismissThreshold = 0.4;

// Swipe to dismiss: the child follows the pointer along the allowed axis over
// the background of that direction; released past the threshold it slides
// out and the engine is told (confirmDismiss may still keep it, and then it
// slides back); released short of it, it slides back.
class DismissibleHandle final : public Handle {
 public:
  DismissibleHandle(PrimitiveElement& e, RendererContext& c)
      : Handle(e, c), slide_([this](double v) { setOffset(v); }) {
    GtkWidget* box = inputBox();
    slideBox_ = slide_box_new();
    gtk_widget_show(slideBox_);
    gtk_container_add(GTK_CONTAINER(box), slideBox_);
    setWidget(box);
    // Capture phase: the swipe is seen even over children that take clicks.
    GtkGesture* drag = gtk_gesture_drag_new(box);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(drag), GTK_PHASE_CAPTURE);
    keep(G_OBJECT(drag));
    connect(drag, "drag-begin", QH_CB(+[](GtkGestureDrag*, double, double, DismissibleHandle* h) { h->pressed(); }));
    connect(drag, "drag-update", QH_CB(+[](GtkGestureDrag* g, double dx, double dy, DismissibleHandle* h) {
              h->moved(GTK_GESTURE(g), dx, dy);
            }));
    connect(drag, "drag-end", QH_CB(+[](GtkGestureDrag*, double, double, DismissibleHandle* h) { h->released(); }));
  }

  void update() override {
    // Rebuilt with the item still here after it went: it is shown again.
    if (phase_ == Phase::Gone) {
      phase_ = Phase::Idle;
      setOffset(0);
    }
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    background_ = slotWidget(children, Slot::Background);
    secondary_ = slotWidget(children, Slot::SecondaryBackground);
    slide_box_set_child(slideBox_, child_);
    showBackground();
  }

 private:
  enum class Phase { Idle, Pressed, Sliding, Settling, Asking, Gone };

  bool horizontal() const {
    auto d = el->props<DismissibleProps>().direction;
    return d != DismissDirection::Up && d != DismissDirection::Down;
  }
  double extent() const {
    return horizontal() ? gtk_widget_get_allocated_width(widget()) : gtk_widget_get_allocated_height(widget());
  }
  // The offset the allowed directions let through.
  double allowed(double v) const {
    switch (el->props<DismissibleProps>().direction) {
      case DismissDirection::StartToEnd:
      case DismissDirection::Down: return std::max(0.0, v);
      case DismissDirection::EndToStart:
      case DismissDirection::Up: return std::min(0.0, v);
      case DismissDirection::Horizontal: return v;
    }
    return v;
  }

  void pressed() {
    // A press while the item slides back catches it where it is.
    bool catching = phase_ == Phase::Settling && !leaving_;
    if (phase_ != Phase::Idle && !catching) return;
    slide_.stop();
    phase_ = Phase::Pressed;
    base_ = offset_;
  }

  void moved(GtkGesture* g, double dx, double dy) {
    if (phase_ == Phase::Pressed) {
      double main = horizontal() ? dx : dy, cross = horizontal() ? dy : dx;
      if (std::abs(main) < kDragSlop || std::abs(main) < std::abs(cross)) return;
      phase_ = Phase::Sliding;
      gtk_gesture_set_state(g, GTK_EVENT_SEQUENCE_CLAIMED);  // the child's tap is off
    }
    if (phase_ == Phase::Sliding) setOffset(allowed(base_ + (horizontal() ? dx : dy)));
  }

  void released() {
    if (phase_ == Phase::Pressed) {
      if (offset_ != 0) {
        slideBack();
      } else {
        phase_ = Phase::Idle;
      }
    }
    if (phase_ != Phase::Sliding) return;
    double size = std::max(1.0, extent());
    if (offset_ == 0 || std::abs(offset_) < size * kDismissThreshold) {
      slideBack();
      return;
    }
    DismissDirection d = horizontal() ? (offset_ > 0 ? DismissDirection::StartToEnd : DismissDirection::EndToStart)
                                      : (offset_ > 0 ? DismissDirection::Down : DismissDirection::Up);
    phase_ = Phase::Settling;
    leaving_ = true;
    slide_.run(widget(), offset_, offset_ > 0 ? size : -size, [this, d] {
      phase_ = Phase::Asking;
      leaving_ = false;
      el->swiped(d, whileAlive([this](bool dismissed) {
                   if (dismissed) {
                     phase_ = Phase::Gone;  // the parent stops building it, or update() shows it again
                   } else {
                     slideBack();
                   }
                 }));
    });
  }

  void slideBack() {
    phase_ = Phase::Settling;
    slide_.run(widget(), offset_, 0, [this] { phase_ = Phase::Idle; });
  }

  void setOffset(double v) {
    offset_ = v;
    if (horizontal()) {
      slide_box_set_offset(slideBox_, v, 0);
    } else {
      slide_box_set_offset(slideBox_, 0, v);
    }
    showBackground();
  }

  // Background for sliding towards the end (or down); the secondary one for
  // the other way, or the background when there is no secondary one.
  void showBackground() {
    GtkWidget* want = offset_ < 0 && secondary_ ? secondary_ : background_;
    slide_box_set_background(slideBox_, want);
  }

  GtkWidget* slideBox_;
  GtkWidget* child_ = nullptr;
  GtkWidget* background_ = nullptr;
  GtkWidget* secondary_ = nullptr;
  Phase phase_ = Phase::Idle;
  bool leaving_ = false;  // the slide under way takes the item out
  double offset_ = 0;
  double base_ = 0;  // the offset when the press came
  Slide slide_;
};

}  // namespace

std::unique_ptr<Handle> makeDismissibleHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DismissibleHandle>(e, c);
}

}  // namespace engine::gtk
