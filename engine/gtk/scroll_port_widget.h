#pragma once
// ScrollPort: the view a GtkScrolledWindow shows its content through, in
// place of the GtkViewport it would add by itself. Like a viewport it lays
// its one child out at the size the adjustments give and moves the child's
// window as they move; unlike one it keeps no pixel cache. A viewport whose
// content outgrows it repaints all that changed inside its allocation into
// that cache, and a scroller that sits in another one (a board's row of
// columns in a page's list) is allocated its content's whole height, many
// times what the window shows: a change then repaints every column it
// touched top to bottom. Here it repaints what the window shows of it.

#include <gtk/gtk.h>

namespace engine::gtk {

// Implements GtkScrollable: put it straight into a GtkScrolledWindow and add
// the content to it.
GtkWidget* scroll_port_new();
bool is_scroll_port(GtkWidget* widget);
// Puts `content` in `scrolled` (a GtkScrolledWindow) through a new scroll port.
void scrolled_window_add_through_port(GtkWidget* scrolled, GtkWidget* content);

}  // namespace engine::gtk
