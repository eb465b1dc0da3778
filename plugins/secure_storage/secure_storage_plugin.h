#pragma once
// Secure storage: string secrets in the Secret Service (libsecret, schema
// "com.quorvel.hub", one item per key) on the channel
// "quorvel_hub/secure_storage":
//   read {key} → value or null      write {key, value} → null
//   delete {key} → null             readAll → {key: value, ...}
//   deleteAll → null
// Without a Secret Service the secrets live in memory until the process
// ends (said once in the log); they are never written to a file and never
// logged.

#include "engine/embed/plugin_registrar.h"

#define SECURE_STORAGE_PLUGIN_NAME "SecureStoragePlugin"
#define SECURE_STORAGE_CHANNEL "quorvel_hub/secure_storage"

G_BEGIN_DECLS
void secure_storage_plugin_register_with_registrar(QhPluginRegistrar* registrar);
G_END_DECLS
