/*
 * Nests an expanding stack layout in an event box that has no visible window, so input can be
 * heard around the children without a background being painted.
 */
#include "engine/gtk/event_box_stack.h"

#include <utility>

#include "engine/gtk/layout_widget.h"

namespace engine::gtk {

EventBoxStack event_box_stack_new(std::function<void(int width, int height)> onAllocate) {
  GtkWidget* box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  LayoutSpec s;
  s.kind = LayoutKind::Stack;
  s.stackExpand = true;
  s.onAllocate = std::move(onAllocate);
  GtkWidget* stack = layout_widget_new(s);
  // Only the stack is shown here; the box is returned hidden.
  gtk_widget_show(stack);
  gtk_container_add(GTK_CONTAINER(box), stack);
  return {box, stack};
}

}  // namespace engine::gtk
