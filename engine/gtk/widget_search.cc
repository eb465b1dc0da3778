#include "engine/gtk/widget_search.h"

namespace engine::gtk {

GtkWidget* findScroller(GtkWidget* w) {
  if (GTK_IS_SCROLLED_WINDOW(w)) return w;
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GtkWidget* found = nullptr;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  for (GList* l = kids; l && !found; l = l->next) found = findScroller(GTK_WIDGET(l->data));
  g_list_free(kids);
  return found;
}

}  // namespace engine::gtk
