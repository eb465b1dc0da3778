/*
 * Walks GTK widget trees depth first, either stopping at the first scrolled window or gathering
 * candidate back buttons and choosing one by its position in the root.
 */
#include "engine/gtk/widget_search.h"

#include <string_view>
#include <vector>

namespace engine::gtk {

GtkWidget* findScroller(GtkWidget* w) {
  if (GTK_IS_SCROLLED_WINDOW(w)) return w;
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GtkWidget* found = nullptr;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  // The first match ends the loop, yet the list must still be freed below; its widgets stay owned
  // by the container.
  for (GList* l = kids; l && !found; l = l->next) found = findScroller(GTK_WIDGET(l->data));
  g_list_free(kids);
  return found;
}

namespace {

void collectBackButtons(GtkWidget* w, std::vector<GtkWidget*>& out) {
  // An unmapped widget cuts off its whole branch, so buttons on a hidden page are not collected.
  if (!gtk_widget_get_mapped(w)) return;
  if (GTK_IS_BUTTON(w) && gtk_widget_is_sensitive(w)) {
    AtkObject* a = gtk_widget_get_accessible(w);
    const char* name = a ? atk_object_get_name(a) : nullptr;
    if (name && std::string_view(name) == "Back") out.push_back(w);
  }
  if (!GTK_IS_CONTAINER(w)) return;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  for (GList* l = kids; l; l = l->next) collectBackButtons(GTK_WIDGET(l->data), out);
  g_list_free(kids);
}

}  // namespace

GtkWidget* findShownBackButton(GtkWidget* root) {
  std::vector<GtkWidget*> found;
  collectBackButtons(root, found);
  GtkWidget* best = nullptr;
  int bestX = 0, bestY = 0;
  for (GtkWidget* b : found) {
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(b, root, 0, 0, &x, &y)) continue;
    // With buttons at (40,8), (4,8) and (0,50), the second wins: smallest y first, then smallest
    // x.
    if (!best || y < bestY || (y == bestY && x < bestX)) {
      best = b;
      bestX = x;
      bestY = y;
    }
  }
  return best;
}

}  // namespace engine::gtk
