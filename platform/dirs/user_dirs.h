#pragma once
// The standard directories of the user. Each function creates its directory
// when missing and throws std::runtime_error when that fails.
//
// Environment variables override each one (read on every call, so tests can
// point them at a scratch directory):
//   QH_DOCUMENTS_DIR    documents          (default: the XDG documents dir, else ~/Documents)
//   QH_APP_SUPPORT_DIR  application support (default: $XDG_DATA_HOME/com.quorvel.hub)
//   QH_DATABASE_DIR     databases          (default: application support + "/databases")
//   QH_CONFIG_DIR       configuration      (default: $XDG_CONFIG_HOME/com.quorvel.hub)

#include <string>

namespace platform::dirs {

inline constexpr const char* kApplicationId = "com.quorvel.hub";

std::string documentsDirectory();
std::string applicationSupportDirectory();
std::string databaseDirectory();
std::string configDirectory();

// Creates `path` and its parents (mode 0700 for new ones); throws on failure.
void ensureDirectory(const std::string& path);

}  // namespace platform::dirs
