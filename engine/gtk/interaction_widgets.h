#pragma once
// What the input-region handles share: the event box they listen on and
// the travel that makes a press a drag.

#include "engine/gtk/handle.h"

namespace engine::gtk {

// `box`: an event box of the caller's (a press region), else a plain one.
inline GtkWidget* inputBox(GtkWidget* box = nullptr) {
  if (!box) box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                 GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK);
  return box;
}

// Pointer travel before a press becomes a drag.
inline constexpr double kDragSlop = 8;

}  // namespace engine::gtk
