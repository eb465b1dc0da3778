/*
 * Pairs a plug-in's name with the view it is registered for. The name is an owned copy, while the
 * view is only watched, so a registrar never keeps the widget alive and its view getter can return
 * null.
 */
#include "engine/embed/plugin_registrar.h"

struct _QhPluginRegistrar {
  GObject parent_instance;
  gchar* name;
  GtkWidget* view;  // weak
};

G_DEFINE_TYPE(QhPluginRegistrar, qh_plugin_registrar, G_TYPE_OBJECT)

static void qh_plugin_registrar_dispose(GObject* object) {
  auto* self = QH_PLUGIN_REGISTRAR(object);
  // Without the removal, GObject would write null into this registrar's freed memory when the view
  // goes later. Clearing the field lets dispose run more than once.
  if (self->view) {
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
    self->view = nullptr;
  }
  G_OBJECT_CLASS(qh_plugin_registrar_parent_class)->dispose(object);
}

static void qh_plugin_registrar_finalize(GObject* object) {
  g_free(QH_PLUGIN_REGISTRAR(object)->name);
  G_OBJECT_CLASS(qh_plugin_registrar_parent_class)->finalize(object);
}

static void qh_plugin_registrar_class_init(QhPluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = qh_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = qh_plugin_registrar_finalize;
}

static void qh_plugin_registrar_init(QhPluginRegistrar*) {}

QhPluginRegistrar* qh_plugin_registrar_new(const gchar* plugin_name, GtkWidget* view) {
  auto* self = QH_PLUGIN_REGISTRAR(g_object_new(QH_TYPE_PLUGIN_REGISTRAR, nullptr));
  self->name = g_strdup(plugin_name);
  self->view = view;
  // GObject sets the field to null when the view is disposed of.
  if (view) g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&self->view));
  return self;
}

const gchar* qh_plugin_registrar_get_name(QhPluginRegistrar* self) { return self->name; }
GtkWidget* qh_plugin_registrar_get_view(QhPluginRegistrar* self) { return self->view; }
