#pragma once
// PointerLayer: a layer over the whole window for what follows the pointer
// (the feedback of a drag under way). Clicks go through it to what is below.

#include <gtk/gtk.h>

namespace engine::gtk {

// Made by the root, which keeps it above every other layer of `root`.
GtkWidget* pointer_layer_new(GtkWidget* root);
// The layer of the window `w` is in (null outside an engine root).
GtkWidget* pointer_layer_for(GtkWidget* w);
// Puts `w` (or moves it) with its top-left corner at (x, y) of the root.
void pointer_layer_place(GtkWidget* layer, GtkWidget* w, int x, int y);

}  // namespace engine::gtk
