// Drag and drop inside the window: draggables and the targets they are
// dropped on.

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
    if (!gtk_widget_is_drawable(widget()) || gtk_widget_get_toplevel(widget()) != gtk_widget_get_toplevel(root))
      return false;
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
    // In a layer: a board's cards move when a drop reorders a column, and
    // a card in a window of its own moves without being laid out again.
    setWidget(layout_widget_new_layer());
    GtkWidget* box = box_ = inputBox();
    gtk_widget_show(box);
    layout_widget_set_children(widget(), {box});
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
    connect(drag_, "drag-update",
            QH_CB(+[](GtkGestureDrag*, double dx, double dy, DraggableHandle* h) { h->moved(dx, dy); }));
    connect(drag_, "drag-end", QH_CB(+[](GtkGestureDrag*, double, double, DraggableHandle* h) { h->released(); }));
    connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, DraggableHandle* h) {
              if (h->el->props<DraggableProps>().longPress && h->button_ == 1 && !h->active_) h->begin();
            }));
  }
  ~DraggableHandle() override {
    if (active_) {
      gtk_grab_remove(box_);
      if (DragTargetHandle* t = std::exchange(hoveredTarget(), nullptr)) t->hover(nullptr, false);
    }
    if (ctx->dragging == el) ctx->dragging = nullptr;
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    setBinChild(box_, slotWidget(children, Slot::Child));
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
    gtk_grab_remove(box_);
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
    gtk_grab_add(box_);
    ctx->dragging = el;
    el->dragStarted();
    hoverTarget();
  }

  // The pointer in the coordinates of the window's root layer.
  bool pointer(GtkWidget* root, int* x, int* y) const {
    return gtk_widget_translate_coordinates(box_, root, int(std::lround(startX_ + dx_)),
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

  GtkWidget* box_;  // the input box under the layer, where the gestures are
  GtkGesture* drag_;
  GtkWidget* feedback_ = nullptr;
  guint button_ = 0;
  bool active_ = false;
  double startX_ = 0, startY_ = 0, dx_ = 0, dy_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makeDragTargetHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DragTargetHandle>(e, c);
}

std::unique_ptr<Handle> makeDraggableHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DraggableHandle>(e, c);
}

}  // namespace engine::gtk
