#pragma once
// Scaffolds mark the box that holds their bottom bar, so that a floating
// message shown over the window rises above the bar of the page on screen
// instead of covering its buttons.

#include <gtk/gtk.h>

namespace engine::gtk {

void markScaffoldBottomBar(GtkWidget* box);

// The height of the tallest marked bottom bar that is drawn and reaches the
// bottom edge of `widget`'s window; 0 when there is none.
int scaffoldBottomBarClearance(GtkWidget* widget);

}  // namespace engine::gtk
