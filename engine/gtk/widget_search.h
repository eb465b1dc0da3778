#pragma once
// Finding widgets below a handle's widget.

#include <gtk/gtk.h>

namespace engine::gtk {

// The first GtkScrolledWindow at or below `root` (depth first), or null.
GtkWidget* findScroller(GtkWidget* root);

// The back button `root` shows: a mapped, sensitive button whose accessible
// name is "Back" (an icon-only one's tooltip), the topmost and then the
// leftmost of them; null when there is none.
GtkWidget* findShownBackButton(GtkWidget* root);

}  // namespace engine::gtk
