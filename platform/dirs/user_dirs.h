#pragma once
// The standard directories of the user. Each function creates its directory
// when missing and throws std::runtime_error when that fails.
//
// The application names itself and the environment variables that move each
// directory (read on every call, so tests can point them at a scratch
// directory) through configure(), before the first directory is asked for:
//   documents           the XDG documents dir, else ~/Documents
//   application support $XDG_DATA_HOME/<application id>
//   databases           application support + "/databases"
//   configuration       $XDG_CONFIG_HOME/<application id>

#include <string>

namespace platform::dirs {

struct DirsConfig {
  std::string applicationId;
  // Environment variables that move each directory; "" for none.
  std::string documentsVariable;
  std::string applicationSupportVariable;
  std::string databaseVariable;
  std::string configVariable;
};

// Replaces the configuration of the process.
void configure(DirsConfig config);
// The configuration; throws std::logic_error before configure() ran, so
// that nothing is ever written under a made-up name.
const DirsConfig& configuration();

std::string documentsDirectory();
std::string applicationSupportDirectory();
std::string databaseDirectory();
std::string configDirectory();

// Creates `path` and its parents (mode 0700 for new ones); throws on failure.
void ensureDirectory(const std::string& path);

}  // namespace platform::dirs
