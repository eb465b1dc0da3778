#pragma once
// Points the shared preferences at the test's scratch directory (before
// anything opens them) and selects a server address the way a user does.

#include <glib.h>

#include <string>

#include "core/config/api_endpoint_preset.h"
#include "core/config/app_directories.h"
#include "platform/prefs/preferences.h"

namespace hub::test_support {

inline platform::prefs::Preferences& scratchPreferences() {
  static bool once = [] {
    const char* tmp = g_getenv("QH_TEST_TMP");
    std::string dir = std::string(tmp ? tmp : g_get_tmp_dir()) + "/config";
    g_setenv("QH_CONFIG_DIR", dir.c_str(), TRUE);
    useAppDirectories();
    return true;
  }();
  (void)once;
  return platform::prefs::Preferences::shared();
}

inline void useServer(const std::string& address) {
  auto& prefs = scratchPreferences();
  prefs.setString(kApiEndpointPresetKey, "custom");
  prefs.setString(kApiCustomBaseUrlKey, address);
}

}  // namespace hub::test_support
