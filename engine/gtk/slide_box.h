#pragma once
// SlideBox: a child drawn at an offset from its place, over a background that
// fills the box and shows only while the child is off its place (swipe to
// dismiss). The box is as large as the child; whatever slides out is clipped.

#include <gtk/gtk.h>

namespace engine::gtk {

GtkWidget* slide_box_new();
// Either may be null; each replaces the one set before.
void slide_box_set_child(GtkWidget* box, GtkWidget* child);
void slide_box_set_background(GtkWidget* box, GtkWidget* background);
void slide_box_set_offset(GtkWidget* box, double dx, double dy);

}  // namespace engine::gtk
