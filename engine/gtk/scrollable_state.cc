/*
 * Keeps a scrolling widget's two adjustments and policies and answers its property calls. Every
 * exchange of an adjustment goes through setAdjustment, which moves the value handler along with
 * it, so the widget hears only the adjustments it holds. A changed adjustment or policy queues a
 * resize, and release() undoes the connections.
 */
#include "engine/gtk/scrollable_state.h"

namespace engine::gtk {

void ScrollableState::installProperties(GObjectClass* klass) {
  g_object_class_override_property(klass, kHAdjustment, "hadjustment");
  g_object_class_override_property(klass, kVAdjustment, "vadjustment");
  g_object_class_override_property(klass, kHScrollPolicy, "hscroll-policy");
  g_object_class_override_property(klass, kVScrollPolicy, "vscroll-policy");
}

ScrollableState::ScrollableState(GtkWidget* widget, GCallback onValue) : widget_(widget), onValue_(onValue) {
  setAdjustment(0, nullptr);
  setAdjustment(1, nullptr);
}

void ScrollableState::setAdjustment(int axis, GtkAdjustment* a) {
  if (!a) a = gtk_adjustment_new(0, 0, 0, 0, 0, 0);
  // Setting the same adjustment again neither reconnects the handler nor queues a layout.
  if (adj_[axis].get() == a) return;
  if (adj_[axis]) g_signal_handler_disconnect(adj_[axis].get(), handler_[axis]);
  // Sinking claims a new adjustment's floating reference, or adds one to an adjustment that others
  // own; adj_ takes over that reference.
  adj_[axis] = GObjectPtr<GtkAdjustment>::adopt(GTK_ADJUSTMENT(g_object_ref_sink(a)));
  handler_[axis] = g_signal_connect(a, "value-changed", onValue_, widget_);
  gtk_widget_queue_resize(widget_);
}

bool ScrollableState::setProperty(guint id, const GValue* value) {
  switch (id) {
    case kHAdjustment:
    case kVAdjustment:
      setAdjustment(id == kHAdjustment ? 0 : 1, GTK_ADJUSTMENT(g_value_get_object(value)));
      return true;
    case kHScrollPolicy:
    case kVScrollPolicy: {
      GtkScrollablePolicy& p = policy_[id == kHScrollPolicy ? 0 : 1];
      const auto wanted = GtkScrollablePolicy(g_value_get_enum(value));
      if (p != wanted) {
        p = wanted;
        gtk_widget_queue_resize(widget_);
      }
      return true;
    }
    default: return false;
  }
}

bool ScrollableState::getProperty(guint id, GValue* value) const {
  switch (id) {
    case kHAdjustment: g_value_set_object(value, adj_[0].get()); return true;
    case kVAdjustment: g_value_set_object(value, adj_[1].get()); return true;
    case kHScrollPolicy: g_value_set_enum(value, policy_[0]); return true;
    case kVScrollPolicy: g_value_set_enum(value, policy_[1]); return true;
    default: return false;
  }
}

void ScrollableState::release() {
  for (int axis = 0; axis < 2; ++axis) {
    // Skipping empty slots lets the destructor call this again after dispose.
    if (!adj_[axis]) continue;
    g_signal_handler_disconnect(adj_[axis].get(), handler_[axis]);
    adj_[axis].reset();
  }
}

}  // namespace engine::gtk
