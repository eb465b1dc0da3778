// Input regions: GtkEventBox around the child. On the desktop a right click
// is the long press, and a press held for the long-press time is one too.

#include <cmath>

#include "engine/gtk/handle.h"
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

// Swipe sideways (or drag) to dismiss.
class DismissibleHandle final : public Handle {
 public:
  DismissibleHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    GtkGesture* drag = gtk_gesture_drag_new(box);
    keep(G_OBJECT(drag));
    connect(drag, "drag-end", QH_CB(+[](GtkGestureDrag*, double dx, double dy, DismissibleHandle* h) {
              h->dragged(dx, dy);
            }));
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    setBinChild(widget(), slotWidget(children, Slot::Child));
  }

 private:
  void dragged(double dx, double dy) {
    const auto& p = el->props<DismissibleProps>();
    double w = gtk_widget_get_allocated_width(widget()), h = gtk_widget_get_allocated_height(widget());
    auto allows = [&](DismissDirection d) {
      if (p.direction == d) return true;
      return p.direction == DismissDirection::Horizontal &&
             (d == DismissDirection::StartToEnd || d == DismissDirection::EndToStart);
    };
    DismissDirection d;
    if (std::abs(dx) > w * 0.4 && std::abs(dx) > std::abs(dy)) {
      d = dx > 0 ? DismissDirection::StartToEnd : DismissDirection::EndToStart;
    } else if (std::abs(dy) > h * 0.4) {
      d = dy > 0 ? DismissDirection::Down : DismissDirection::Up;
    } else {
      return;
    }
    if (allows(d)) el->swiped(d);
  }
};

const GtkTargetEntry kDragTarget = {const_cast<gchar*>("application/x-quorvel-element"), GTK_TARGET_SAME_APP, 0};

class DraggableHandle final : public Handle {
 public:
  DraggableHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &kDragTarget, 1, GDK_ACTION_MOVE);
    connect(box, "drag-begin", QH_CB(+[](GtkWidget*, GdkDragContext*, DraggableHandle* h) {
              h->ctx->dragging = h->el;
              h->el->dragStarted();
            }));
    connect(box, "drag-data-get", QH_CB(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                                             DraggableHandle*) {
              static const guchar marker[] = "element";
              gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, marker, sizeof marker - 1);
            }));
    connect(box, "drag-failed", QH_CB(+[](GtkWidget*, GdkDragContext*, GtkDragResult, DraggableHandle* h) -> gboolean {
              if (h->ctx->dragging == h->el) {
                h->ctx->dragging = nullptr;
                h->el->dragEnded(nullptr);
              }
              return FALSE;
            }));
  }
  ~DraggableHandle() override {
    if (ctx->dragging == el) ctx->dragging = nullptr;
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    setBinChild(widget(), slotWidget(children, Slot::Child));
  }
};

class DragTargetHandle final : public Handle {
 public:
  DragTargetHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    gtk_drag_dest_set(box, GTK_DEST_DEFAULT_ALL, &kDragTarget, 1, GDK_ACTION_MOVE);
    connect(box, "drag-motion", QH_CB(+[](GtkWidget*, GdkDragContext*, int, int, guint, DragTargetHandle* h) -> gboolean {
              if (h->ctx->dragging && !h->inside_) {
                h->inside_ = true;
                h->el->dragOver(h->ctx->dragging, true);
              }
              return FALSE;
            }));
    connect(box, "drag-leave", QH_CB(+[](GtkWidget*, GdkDragContext*, guint, DragTargetHandle* h) {
              if (h->ctx->dragging && h->inside_) h->el->dragOver(h->ctx->dragging, false);
              h->inside_ = false;
            }));
    connect(box, "drag-data-received", QH_CB(+[](GtkWidget*, GdkDragContext*, int, int, GtkSelectionData*, guint, guint,
                                                  DragTargetHandle* h) {
              h->inside_ = false;
              if (PrimitiveElement* source = std::exchange(h->ctx->dragging, nullptr)) source->dragEnded(h->el);
            }));
  }

 private:
  bool inside_ = false;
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
