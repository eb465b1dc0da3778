// Input regions: GtkEventBox around the child. On the desktop a right click
// is the long press, and a press held for the long-press time is one too.
// Swipe-to-dismiss and drag and drop follow the pointer inside the window.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/slide_box.h"
#include "engine/ui/primitives/interaction.h"

namespace engine::gtk {
namespace {

GtkWidget* inputBox() {
  GtkWidget* box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                 GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK);
  return box;
}

GdkCursor* cursorFor(GtkWidget* w, MouseCursor c) {
  const char* name = nullptr;
  switch (c) {
    case MouseCursor::Pointer: name = "pointer"; break;
    case MouseCursor::Text: name = "text"; break;
    case MouseCursor::Grab: name = "grab"; break;
    case MouseCursor::Forbidden: name = "not-allowed"; break;
    case MouseCursor::Default: return nullptr;
  }
  return gdk_cursor_new_from_name(gtk_widget_get_display(w), name);
}

class GestureHandle final : public Handle {
 public:
  GestureHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    connect(box, "button-press-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, GestureHandle* h) -> gboolean {
              return h->pressed(ev);
            }));
    connect(box, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, GestureHandle* h) -> gboolean {
              return h->released(ev);
            }));
    connect(box, "motion-notify-event", QH_CB(+[](GtkWidget*, GdkEventMotion* ev, GestureHandle* h) -> gboolean {
              return h->moved(ev);
            }));
    connect(box, "enter-notify-event", QH_CB(+[](GtkWidget* w, GdkEventCrossing*, GestureHandle* h) -> gboolean {
              const auto& p = h->el->props<GestureProps>();
              if (GdkCursor* cur = cursorFor(w, p.cursor)) {
                gdk_window_set_cursor(gtk_widget_get_window(w), cur);
                g_object_unref(cur);
              }
              h->el->hover(true);
              return FALSE;
            }));
    connect(box, "leave-notify-event", QH_CB(+[](GtkWidget* w, GdkEventCrossing* ev, GestureHandle* h) -> gboolean {
              if (ev->detail == GDK_NOTIFY_INFERIOR) return FALSE;
              if (h->el->props<GestureProps>().cursor != MouseCursor::Default) {
                gdk_window_set_cursor(gtk_widget_get_window(w), nullptr);
              }
              h->el->hover(false);
              return FALSE;
            }));
    GtkGesture* hold = gtk_gesture_long_press_new(box);
    keep(G_OBJECT(hold));
    connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, GestureHandle* h) {
              if (!h->el->props<GestureProps>().onLongPress) return;
              h->longPressed_ = true;
              h->el->longPress();
            }));
  }

  void update() override {
    const auto& p = el->props<GestureProps>();
    setAccessible(widget(), p.semantics.label,
                  p.semantics.role == SemanticRole::None && p.onTap ? SemanticRole::Button : p.semantics.role);
  }

 private:
  gboolean pressed(GdkEventButton* ev) {
    const auto& p = el->props<GestureProps>();
    if (ev->button == 3) {
      if (p.onSecondaryTap) {
        el->secondaryTap(Offset{ev->x, ev->y});
      } else if (p.onLongPress) {
        el->longPress();
      } else {
        return FALSE;
      }
      return TRUE;
    }
    if (ev->button != 1) return FALSE;
    if (ev->type == GDK_2BUTTON_PRESS) {
      if (!p.onDoubleTap) return FALSE;
      el->doubleTap();
      return TRUE;
    }
    if (ev->type != GDK_BUTTON_PRESS) return FALSE;
    down_ = true;
    longPressed_ = false;
    dragging_ = false;
    startX_ = lastX_ = ev->x;
    startY_ = lastY_ = ev->y;
    return p.onTap || p.onDragStart || p.onLongPress || p.onDoubleTap;
  }

  gboolean moved(GdkEventMotion* ev) {
    if (!down_) return FALSE;
    const auto& p = el->props<GestureProps>();
    double dx = ev->x - lastX_, dy = ev->y - lastY_;
    if (!dragging_ && std::hypot(ev->x - startX_, ev->y - startY_) > 8 &&
        (p.onDragStart || p.onDragUpdate)) {
      dragging_ = true;
      if (p.onDragStart) p.onDragStart(DragDetails{Offset{startX_, startY_}, Offset{}});
    }
    if (dragging_ && p.onDragUpdate) p.onDragUpdate(DragDetails{Offset{ev->x, ev->y}, Offset{dx, dy}});
    lastX_ = ev->x;
    lastY_ = ev->y;
    return dragging_;
  }

  gboolean released(GdkEventButton* ev) {
    if (ev->button != 1 || !down_) return FALSE;
    down_ = false;
    const auto& p = el->props<GestureProps>();
    if (dragging_) {
      dragging_ = false;
      if (p.onDragEnd) p.onDragEnd();
      return TRUE;
    }
    if (longPressed_) return TRUE;
    GtkAllocation a;
    gtk_widget_get_allocation(widget(), &a);
    if (ev->x < 0 || ev->y < 0 || ev->x > a.width || ev->y > a.height) return FALSE;
    if (!p.onTap) return FALSE;
    el->tap();
    return TRUE;
  }

  bool down_ = false, longPressed_ = false, dragging_ = false;
  double startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
};

class FocusHandle final : public Handle {
 public:
  FocusHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    connect(box, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, FocusHandle* h) -> gboolean {
              return h->el->keyPressed(keyEventFrom(ev));
            }));
    connect(box, "focus-in-event", QH_CB(+[](GtkWidget*, GdkEvent*, FocusHandle* h) -> gboolean {
              h->el->focusChanged(true);
              return FALSE;
            }));
    connect(box, "focus-out-event", QH_CB(+[](GtkWidget*, GdkEvent*, FocusHandle* h) -> gboolean {
              h->el->focusChanged(false);
              return FALSE;
            }));
  }
  void update() override {
    const auto& p = el->props<FocusProps>();
    gtk_widget_set_can_focus(widget(), p.canRequestFocus);
    if (p.autofocus && !autofocused_) {
      autofocused_ = true;
      g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, +[](gpointer w) -> gboolean {
                        gtk_widget_grab_focus(GTK_WIDGET(w));
                        g_object_unref(w);
                        return G_SOURCE_REMOVE;
                      }, g_object_ref(widget()), nullptr);
    }
  }

 private:
  bool autofocused_ = false;
};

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
    tick_ = gtk_widget_add_tick_callback(w, +[](GtkWidget*, GdkFrameClock* clock, gpointer data) -> gboolean {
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
    }, this, nullptr);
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
// Pointer travel before a press becomes a drag.
constexpr double kDragSlop = 8;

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

class DragTargetHandle;

// Live drop targets, for finding the one under the pointer.
std::vector<DragTargetHandle*>& dropTargets() {
  static std::vector<DragTargetHandle*> all;
  return all;
}

class DragTargetHandle final : public Handle {
 public:
  DragTargetHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(inputBox());
    dropTargets().push_back(this);
  }
  ~DragTargetHandle() override;

  // Whether the point (in `root` coordinates) is over this target.
  bool contains(GtkWidget* root, int x, int y) const {
    if (!gtk_widget_is_drawable(widget()) || gtk_widget_get_toplevel(widget()) != gtk_widget_get_toplevel(root)) return false;
    int tx = 0, ty = 0;
    if (!gtk_widget_translate_coordinates(root, widget(), x, y, &tx, &ty)) return false;
    return tx >= 0 && ty >= 0 && tx < gtk_widget_get_allocated_width(widget()) &&
           ty < gtk_widget_get_allocated_height(widget());
  }
  void hover(PrimitiveElement* draggable, bool inside) { el->dragOver(draggable, inside); }
};

// The target the drag under way is over (there is one pointer, so one drag).
DragTargetHandle*& hoveredTarget() {
  static DragTargetHandle* over = nullptr;
  return over;
}

DragTargetHandle::~DragTargetHandle() {
  std::erase(dropTargets(), this);
  if (hoveredTarget() == this) hoveredTarget() = nullptr;
}

// The innermost drop target under the point.
DragTargetHandle* targetAt(GtkWidget* root, int x, int y) {
  DragTargetHandle* best = nullptr;
  for (DragTargetHandle* t : dropTargets()) {
    if (!t->contains(root, x, y)) continue;
    if (!best || gtk_widget_is_ancestor(t->widget(), best->widget())) best = t;
  }
  return best;
}

// Drag and drop inside the window: the drag starts when the pointer moves
// (or, with longPress, on a right press or a press held still for the
// long-press time); the feedback follows the pointer in the window's pointer
// layer and the target under the pointer hovers and receives the drop.
class DraggableHandle final : public Handle {
 public:
  DraggableHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    drag_ = gtk_gesture_drag_new(box);
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag_), 0);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(drag_), GTK_PHASE_CAPTURE);
    keep(G_OBJECT(drag_));
    GtkGesture* hold = gtk_gesture_long_press_new(box);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(hold), GTK_PHASE_CAPTURE);
    keep(G_OBJECT(hold));
    connect(drag_, "drag-begin", QH_CB(+[](GtkGestureDrag* g, double x, double y, DraggableHandle* h) {
              h->pressed(gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(g)), x, y);
            }));
    connect(drag_, "drag-update", QH_CB(+[](GtkGestureDrag*, double dx, double dy, DraggableHandle* h) {
              h->moved(dx, dy);
            }));
    connect(drag_, "drag-end", QH_CB(+[](GtkGestureDrag*, double, double, DraggableHandle* h) { h->released(); }));
    connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, DraggableHandle* h) {
              if (h->el->props<DraggableProps>().longPress && h->button_ == 1 && !h->active_) h->begin();
            }));
  }
  ~DraggableHandle() override {
    if (active_) {
      gtk_grab_remove(widget());
      if (DragTargetHandle* t = std::exchange(hoveredTarget(), nullptr)) t->hover(nullptr, false);
    }
    if (ctx->dragging == el) ctx->dragging = nullptr;
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    setBinChild(widget(), slotWidget(children, Slot::Child));
    feedback_ = slotWidget(children, Slot::Feedback);
    placeFeedback();
  }

 private:
  void pressed(guint button, double x, double y) {
    button_ = button;
    startX_ = x;
    startY_ = y;
    dx_ = dy_ = 0;
    // The desktop's long press is the right button.
    if (button == 3 && el->props<DraggableProps>().longPress) begin();
  }

  void moved(double dx, double dy) {
    dx_ = dx;
    dy_ = dy;
    if (!active_ && button_ == 1 && !el->props<DraggableProps>().longPress && std::hypot(dx, dy) >= kDragSlop) begin();
    if (!active_) return;
    placeFeedback();
    hoverTarget();
  }

  void released() {
    if (!active_) return;
    active_ = false;
    gtk_grab_remove(widget());
    DragTargetHandle* target = std::exchange(hoveredTarget(), nullptr);
    if (ctx->dragging == el) ctx->dragging = nullptr;
    if (target && target->el->primitiveKind() == PrimitiveKind::DragTarget) {
      el->dragEnded(target->el);
    } else {
      el->dragEnded(nullptr);
    }
  }

  void begin() {
    active_ = true;
    gtk_gesture_set_state(drag_, GTK_EVENT_SEQUENCE_CLAIMED);
    // Motion and release come here even when the child under the pointer
    // is replaced by its placeholder.
    gtk_grab_add(widget());
    ctx->dragging = el;
    el->dragStarted();
    hoverTarget();
  }

  // The pointer in the coordinates of the window's root layer.
  bool pointer(GtkWidget* root, int* x, int* y) const {
    return gtk_widget_translate_coordinates(widget(), root, int(std::lround(startX_ + dx_)),
                                            int(std::lround(startY_ + dy_)), x, y);
  }

  void placeFeedback() {
    if (!feedback_ || !active_) return;
    GtkWidget* layer = pointer_layer_for(widget());
    int x = 0, y = 0;
    if (!layer || !pointer(layer, &x, &y)) return;
    // The feedback keeps the spot of the child that was grabbed under the pointer.
    pointer_layer_place(layer, feedback_, x - int(std::lround(startX_)), y - int(std::lround(startY_)));
  }

  void hoverTarget() {
    GtkWidget* root = gtk_widget_get_toplevel(widget());
    int x = 0, y = 0;
    DragTargetHandle* now = pointer(root, &x, &y) ? targetAt(root, x, y) : nullptr;
    DragTargetHandle*& over = hoveredTarget();
    if (now == over) return;
    if (over) over->hover(el, false);
    over = now;
    if (over) over->hover(el, true);
  }

  GtkGesture* drag_;
  GtkWidget* feedback_ = nullptr;
  guint button_ = 0;
  bool active_ = false;
  double startX_ = 0, startY_ = 0, dx_ = 0, dy_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makeInteractionHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Gesture: return std::make_unique<GestureHandle>(e, c);
    case PrimitiveKind::Focus: return std::make_unique<FocusHandle>(e, c);
    case PrimitiveKind::Dismissible: return std::make_unique<DismissibleHandle>(e, c);
    case PrimitiveKind::Draggable: return std::make_unique<DraggableHandle>(e, c);
    case PrimitiveKind::DragTarget: return std::make_unique<DragTargetHandle>(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
