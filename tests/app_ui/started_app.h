#pragma once
// What the root-object tests share: the secure-storage channel the app's
// session store speaks (kept in memory, as the plug-in does without a Secret
// Service) and the server address chosen the way a user does.

#include <glib.h>

#include <map>
#include <string>

#include "core/config/api_endpoint_preset.h"
#include "core/config/app_directories.h"
#include "engine/embed/messenger.h"
#include "platform/prefs/preferences.h"

namespace hub::app_test {

class SecureStorageChannel {
 public:
  std::map<std::string, std::string> values;
  engine::Messenger::ScopedHandler handler{
      "quorvel_hub/secure_storage", [this](engine::MethodCall call) -> engine::Task<nlohmann::json> {
        const std::string key = call.args["key"];
        if (call.method == "read") {
          auto it = values.find(key);
          co_return it == values.end() ? nlohmann::json() : nlohmann::json(it->second);
        }
        if (call.method == "write") values[key] = call.args["value"];
        if (call.method == "delete") values.erase(key);
        co_return nullptr;
      }};
};

// The app's folders under the test program's scratch space (once), and the
// custom server address `address`.
inline void pointAt(const std::string& address) {
  static bool once = [] {
    const char* tmp = g_getenv("QH_TEST_TMP");
    g_setenv("QH_CONFIG_DIR", (std::string(tmp ? tmp : g_get_tmp_dir()) + "/config").c_str(), TRUE);
    g_setenv("QH_DATABASE_DIR", (std::string(tmp ? tmp : g_get_tmp_dir()) + "/databases").c_str(), TRUE);
    useAppDirectories();
    return true;
  }();
  (void)once;
  auto& prefs = platform::prefs::Preferences::shared();
  prefs.setString(kApiEndpointPresetKey, "custom");
  prefs.setString(kApiCustomBaseUrlKey, address);
}

}  // namespace hub::app_test
