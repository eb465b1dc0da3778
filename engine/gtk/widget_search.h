#pragma once
// Finding widgets below a handle's widget.

#include <gtk/gtk.h>

namespace engine::gtk {

// The first GtkScrolledWindow at or below `root` (depth first), or null.
GtkWidget* findScroller(GtkWidget* root);

}  // namespace engine::gtk
