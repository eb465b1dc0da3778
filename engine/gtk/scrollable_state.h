#pragma once
// The GtkScrollable side of a widget that scrolls its content itself: the
// two adjustments a GtkScrolledWindow hands it, a handler on each one's
// value, and the two scroll policies, behind the interface's properties.

#include <gtk/gtk.h>

#include "engine/base/gobject_ptr.h"

namespace engine::gtk {

class ScrollableState {
 public:
  // Property ids the widget's class gives the interface's properties.
  enum : guint { kHAdjustment = 1, kVAdjustment, kHScrollPolicy, kVScrollPolicy };
  // Overrides the interface's properties on a class that implements it.
  static void installProperties(GObjectClass* klass);

  // `onValue` (an adjustment's "value-changed" handler) gets `widget` as its data.
  ScrollableState(GtkWidget* widget, GCallback onValue);
  ScrollableState(const ScrollableState&) = delete;
  ScrollableState& operator=(const ScrollableState&) = delete;
  ~ScrollableState() { release(); }

  // Axis 0 is horizontal, 1 vertical. An adjustment is never null before release().
  GtkAdjustment* adjustment(int axis) const { return adj_[axis].get(); }
  GtkScrollablePolicy policy(int axis) const { return policy_[axis]; }
  // For the widget's set_property and get_property: false when `id` is not one of the interface's.
  bool setProperty(guint id, const GValue* value);
  bool getProperty(guint id, GValue* value) const;
  // Lets go of the adjustments (the widget's dispose).
  void release();

 private:
  void setAdjustment(int axis, GtkAdjustment* a);
  GtkWidget* widget_;
  GCallback onValue_;
  GObjectPtr<GtkAdjustment> adj_[2];
  gulong handler_[2] = {0, 0};
  GtkScrollablePolicy policy_[2] = {GTK_SCROLL_MINIMUM, GTK_SCROLL_MINIMUM};
};

}  // namespace engine::gtk
