#include "engine/gtk/bottom_bar_clearance.h"

#include <algorithm>

namespace engine::gtk {
namespace {

constexpr const char* kBottomBarKey = "qh-scaffold-bottom-bar";

struct Search {
  GtkWidget* window;
  int windowHeight;
  int clearance = 0;
};

void visit(GtkWidget* widget, gpointer data) {
  auto* search = static_cast<Search*>(data);
  if (!gtk_widget_is_drawable(widget)) return;
  if (g_object_get_data(G_OBJECT(widget), kBottomBarKey)) {
    const int height = gtk_widget_get_allocated_height(widget);
    int x = 0, y = 0;
    // A bar whose bottom is at the window's bottom edge (within a pixel):
    // the bars of pages lower in a split view or of sheets above are not.
    if (height > 1 && gtk_widget_translate_coordinates(widget, search->window, 0, 0, &x, &y) &&
        y + height >= search->windowHeight - 1)
      search->clearance = std::max(search->clearance, height);
    return;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), visit, data);
}

}  // namespace

void markScaffoldBottomBar(GtkWidget* box) { g_object_set_data(G_OBJECT(box), kBottomBarKey, GINT_TO_POINTER(1)); }

int scaffoldBottomBarClearance(GtkWidget* widget) {
  GtkWidget* window = gtk_widget_get_toplevel(widget);
  if (!window || !gtk_widget_is_toplevel(window)) return 0;
  Search search{window, gtk_widget_get_allocated_height(window)};
  if (GTK_IS_CONTAINER(window)) gtk_container_forall(GTK_CONTAINER(window), visit, &search);
  return search.clearance;
}

}  // namespace engine::gtk
