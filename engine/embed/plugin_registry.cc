/*
 * Defines the GObject interface type and passes a registrar request to the function the
 * implementing object installed in its interface struct.
 */
#include "engine/embed/plugin_registry.h"

G_DEFINE_INTERFACE(QhPluginRegistry, qh_plugin_registry, G_TYPE_OBJECT)

static void qh_plugin_registry_default_init(QhPluginRegistryInterface*) {}

QhPluginRegistrar* qh_plugin_registry_get_registrar_for_plugin(QhPluginRegistry* registry, const gchar* name) {
  g_return_val_if_fail(QH_IS_PLUGIN_REGISTRY(registry), nullptr);
  return QH_PLUGIN_REGISTRY_GET_IFACE(registry)->get_registrar_for_plugin(registry, name);
}
