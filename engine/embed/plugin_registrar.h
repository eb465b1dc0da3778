#pragma once
// QhPluginRegistrar: what a native plug-in is given when it registers: its
// name and the view it serves. Channels come from engine::Messenger.

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define QH_TYPE_PLUGIN_REGISTRAR (qh_plugin_registrar_get_type())
G_DECLARE_FINAL_TYPE(QhPluginRegistrar, qh_plugin_registrar, QH, PLUGIN_REGISTRAR, GObject)

QhPluginRegistrar* qh_plugin_registrar_new(const gchar* plugin_name, GtkWidget* view);
const gchar* qh_plugin_registrar_get_name(QhPluginRegistrar* self);
// The view, or NULL once it is gone.
GtkWidget* qh_plugin_registrar_get_view(QhPluginRegistrar* self);

G_END_DECLS
