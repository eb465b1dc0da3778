#pragma once
// The frame of handles that layer their children and hear input of their
// own (pages, pull to refresh, modal routes): a windowless event box around
// a stack layout that fills it.

#include <gtk/gtk.h>

#include <functional>

namespace engine::gtk {

struct EventBoxStack {
  GtkWidget* box;    // the handle's widget: connect its signals here
  GtkWidget* stack;  // shown; its children are the handle's to set
};

// `onAllocate`, when set, hears each allocation of the stack.
EventBoxStack event_box_stack_new(std::function<void(int width, int height)> onAllocate = {});

}  // namespace engine::gtk
