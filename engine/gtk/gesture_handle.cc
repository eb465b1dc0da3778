// Gestures: taps, double taps, long presses (a right click too), hover with
// its cursor, and drags, on an event box round the child.

#include "engine/gtk/interaction_handles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/gtk/handle.h"
#include "engine/gtk/interaction_widgets.h"
#include "engine/gtk/keyboard_activation.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/slide_box.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/primitives/interaction.h"

namespace engine::gtk {
namespace {

// Returns a new reference that the caller must release, or null for the default cursor. GDK may
// also return null when the cursor theme lacks the name.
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

// Press, motion and release share down_, dragging_ and longPressed_. A left press resets them,
// motion past the slop turns the press into a drag, and the release ends the drag, is swallowed
// after a long press, or becomes a tap. GTK's long-press gesture runs beside these events and
// reports back only through longPressed_.
class GestureHandle final : public Handle {
 public:
  GestureHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox(press_region_new());
    setWidget(box);
    connectKeyboardActivation(*this, box);
    connect(box, "button-press-event",
            QH_CB(+[](GtkWidget*, GdkEventButton* ev, GestureHandle* h) -> gboolean { return h->pressed(ev); }));
    connect(box, "button-release-event",
            QH_CB(+[](GtkWidget*, GdkEventButton* ev, GestureHandle* h) -> gboolean { return h->released(ev); }));
    connect(box, "motion-notify-event",
            QH_CB(+[](GtkWidget*, GdkEventMotion* ev, GestureHandle* h) -> gboolean { return h->moved(ev); }));
    connect(box, "enter-notify-event", QH_CB(+[](GtkWidget* w, GdkEventCrossing*, GestureHandle* h) -> gboolean {
              const auto& p = h->el->props<GestureProps>();
              // adopt() takes over the new reference, so the cursor is released at the end of the
              // block; the GDK window holds its own.
              if (auto cur = GObjectPtr<GdkCursor>::adopt(cursorFor(w, p.cursor)))
                gdk_window_set_cursor(gtk_widget_get_window(w), cur.get());
              h->el->hover(true);
              return FALSE;
            }));
    connect(box, "leave-notify-event", QH_CB(+[](GtkWidget* w, GdkEventCrossing* ev, GestureHandle* h) -> gboolean {
              // The pointer went into a child window of this one, so it is still over the region
              // and the hover goes on.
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
              // Without a handler longPressed_ stays false, so a press held for long still ends as
              // a tap.
              if (!h->el->props<GestureProps>().onLongPress) return;
              h->longPressed_ = true;
              h->el->longPress();
            }));
  }

  void update() override {
    const auto& p = el->props<GestureProps>();
    const bool taps = p.onTap || p.action;
    // A role given in the props is kept; only a region with no role that can be tapped is
    // announced as a button.
    setAccessible(widget(), p.semantics.label,
                  p.semantics.role == SemanticRole::None && taps ? SemanticRole::Button : p.semantics.role);
    setFocusRingRadius(widget(), p.inkRadius);
    setKeyboardActivatable(*this, widget(), taps, p.semantics.label);
  }

 private:
  gboolean pressed(GdkEventButton* ev) {
    const auto& p = el->props<GestureProps>();
    // On the right button the secondary tap comes first and the long press stands in for it. down_
    // is left alone, and released() ignores this button. With neither handler the event travels on
    // to outer widgets.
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
    // GTK sends this in addition to the ordinary press of the second click, so down_ has been set
    // by the time it arrives.
    if (ev->type == GDK_2BUTTON_PRESS) {
      if (!p.onDoubleTap) return FALSE;
      el->doubleTap();
      return TRUE;
    }
    // Triple-click events end here; the ordinary press that came with them has been handled.
    if (ev->type != GDK_BUTTON_PRESS) return FALSE;
    down_ = true;
    longPressed_ = false;
    dragging_ = false;
    startX_ = lastX_ = ev->x;
    startY_ = lastY_ = ev->y;
    // With none of these set the press is passed on, so that a widget further out can react to it.
    return p.onTap || p.action || p.onDragStart || p.onLongPress || p.onDoubleTap;
  }

  gboolean moved(GdkEventMotion* ev) {
    if (!down_) return FALSE;
    const auto& p = el->props<GestureProps>();
    double dx = ev->x - lastX_, dy = ev->y - lastY_;
    // Pressed at x 10, a move to 15 is only 5 away and starts nothing. A move on to 20 is 10 away:
    // the drag starts, reported at 10, and the same event then sends an update at 20 with a delta
    // of 5, the step since the last motion.
    if (!dragging_ && std::hypot(ev->x - startX_, ev->y - startY_) > 8 && (p.onDragStart || p.onDragUpdate)) {
      dragging_ = true;
      if (p.onDragStart) runHandler(*el, [&] { p.onDragStart(DragDetails{Offset{startX_, startY_}, Offset{}}); });
    }
    if (dragging_ && p.onDragUpdate)
      runHandler(*el, [&] { p.onDragUpdate(DragDetails{Offset{ev->x, ev->y}, Offset{dx, dy}}); });
    // Kept up before the drag starts as well, so the first delta is one step and not the whole way
    // from the press.
    lastX_ = ev->x;
    lastY_ = ev->y;
    return dragging_;
  }

  gboolean released(GdkEventButton* ev) {
    // Also turns away a release whose press never reached this region.
    if (ev->button != 1 || !down_) return FALSE;
    down_ = false;
    const auto& p = el->props<GestureProps>();
    if (dragging_) {
      // A drag ends here without a tap, wherever the pointer is, and the flag is cleared before
      // the handler runs.
      dragging_ = false;
      if (p.onDragEnd) runHandler(*el, p.onDragEnd);
      return TRUE;
    }
    // The long press has already acted on this press, so the release is consumed without a tap.
    if (longPressed_) return TRUE;
    GtkAllocation a;
    gtk_widget_get_allocation(widget(), &a);
    // Letting go outside cancels the tap: in a region 100 wide, a release at x 120 does nothing.
    if (ev->x < 0 || ev->y < 0 || ev->x > a.width || ev->y > a.height) return FALSE;
    if (!p.onTap && !p.action) return FALSE;
    el->tap();
    return TRUE;
  }

  bool down_ = false, longPressed_ = false, dragging_ = false;
  double startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makeGestureHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<GestureHandle>(e, c);
}

}  // namespace engine::gtk
