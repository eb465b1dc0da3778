#pragma once
// Points the app's folders (preferences, databases, support files,
// documents) at the test program's scratch folder (QH_TEST_TMP, set by
// CTest) and names the app to platform/dirs, so that no test reads or writes
// the developer's own files. Runs once per process; later calls do nothing.

#include <glib.h>

#include <string>

#include "core/config/app_directories.h"

namespace testsupport {

inline void useScratchFolders() {
  static const bool once = [] {
    const char* tmp = g_getenv("QH_TEST_TMP");
    const std::string root = std::string(tmp ? tmp : g_get_tmp_dir()) + "/app";
    g_setenv("QH_CONFIG_DIR", (root + "/config").c_str(), TRUE);
    g_setenv("QH_DATABASE_DIR", (root + "/databases").c_str(), TRUE);
    g_setenv("QH_APP_SUPPORT_DIR", (root + "/support").c_str(), TRUE);
    g_setenv("QH_DOCUMENTS_DIR", (root + "/documents").c_str(), TRUE);
    hub::useAppDirectories();
    return true;
  }();
  (void)once;
}

}  // namespace testsupport
