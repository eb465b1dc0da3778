/*
 * Keeps a GtkFixed findable from any widget beneath a root. The layer's pointer is stored on the
 * root as object data, without a reference, and lookups climb the parents until one carries it.
 */
#include "engine/gtk/pointer_layer.h"

namespace engine::gtk {
namespace {
constexpr const char* kLayerKey = "qh-pointer-layer";
}

GtkWidget* pointer_layer_new(GtkWidget* root) {
  GtkWidget* layer = gtk_fixed_new();
  gtk_widget_set_name(layer, "qh-pointer-layer");
  g_object_set_data(G_OBJECT(root), kLayerKey, layer);
  return layer;
}

GtkWidget* pointer_layer_for(GtkWidget* w) {
  for (; w; w = gtk_widget_get_parent(w)) {
    if (auto* layer = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(w), kLayerKey))) return layer;
  }
  return nullptr;
}

void pointer_layer_place(GtkWidget* layer, GtkWidget* w, int x, int y) {
  GtkWidget* parent = gtk_widget_get_parent(w);
  if (parent == layer) {
    gtk_fixed_move(GTK_FIXED(layer), w, x, y);
    return;
  }
  // A widget has one parent at a time. Removal drops the old parent's reference, so the caller
  // must hold its own.
  if (parent) gtk_container_remove(GTK_CONTAINER(parent), w);
  gtk_fixed_put(GTK_FIXED(layer), w, x, y);
}

}  // namespace engine::gtk
