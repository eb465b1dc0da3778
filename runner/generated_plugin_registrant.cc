/*
 * Fetches one registrar per plug-in from the registry, looked up by the plug-in's name macro, and
 * passes it straight to that plug-in's register function.
 */
#include "runner/generated_plugin_registrant.h"

#include "plugins/audio_recorder/audio_recorder_plugin.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"

void fl_register_plugins(QhPluginRegistry* registry) {
  // g_autoptr drops this function's reference to each registrar when the function returns, so a
  // plug-in that needs its registrar after registration has to hold a reference of its own.
  g_autoptr(QhPluginRegistrar) file_selector_registrar =
      qh_plugin_registry_get_registrar_for_plugin(registry, FILE_SELECTOR_PLUGIN_NAME);
  file_selector_plugin_register_with_registrar(file_selector_registrar);
  g_autoptr(QhPluginRegistrar) secure_storage_registrar =
      qh_plugin_registry_get_registrar_for_plugin(registry, SECURE_STORAGE_PLUGIN_NAME);
  secure_storage_plugin_register_with_registrar(secure_storage_registrar);
  g_autoptr(QhPluginRegistrar) audio_recorder_registrar =
      qh_plugin_registry_get_registrar_for_plugin(registry, AUDIO_RECORDER_PLUGIN_NAME);
  audio_recorder_plugin_register_with_registrar(audio_recorder_registrar);
  g_autoptr(QhPluginRegistrar) url_launcher_registrar =
      qh_plugin_registry_get_registrar_for_plugin(registry, URL_LAUNCHER_PLUGIN_NAME);
  url_launcher_plugin_register_with_registrar(url_launcher_registrar);
}
