#pragma once
// QhPluginRegistry: hands out one registrar per plug-in name. The engine view
// implements it.

#include <glib-object.h>

#include "engine/embed/plugin_registrar.h"

G_BEGIN_DECLS

#define QH_TYPE_PLUGIN_REGISTRY (qh_plugin_registry_get_type())
G_DECLARE_INTERFACE(QhPluginRegistry, qh_plugin_registry, QH, PLUGIN_REGISTRY, GObject)

struct _QhPluginRegistryInterface {
  GTypeInterface g_iface;
  QhPluginRegistrar* (*get_registrar_for_plugin)(QhPluginRegistry* registry, const gchar* name);
};

// Transfer full: the caller drops the reference after registering.
QhPluginRegistrar* qh_plugin_registry_get_registrar_for_plugin(QhPluginRegistry* registry, const gchar* name);

G_END_DECLS
