/*
 * Works out a user directory on each call: the environment variable named in the configuration
 * wins, then the XDG or home default, and the path is created before it is returned. The lookups
 * read the stored configuration, so configure() has to run first.
 */
#include "platform/dirs/user_dirs.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace platform::dirs {

namespace {

// A local static is built at first use, so configure() may run even while other statics are being
// initialized.
std::optional<DirsConfig>& stored() {
  static std::optional<DirsConfig> config;
  return config;
}

// A variable that is unset and one set to nothing both give an empty string, which callers take as
// no override.
std::string fromEnv(const std::string& name) {
  if (name.empty()) return {};
  const char* v = g_getenv(name.c_str());
  return v && *v ? std::string(v) : std::string();
}

// $XDG_<kind>_HOME read now rather than through GLib, which caches it for the
// life of the process.
std::string xdgHome(const char* var, const char* fallbackUnderHome) {
  std::string v = fromEnv(var);
  // A relative value is ignored: XDG_DATA_HOME=data still gives ~/.local/share.
  if (!v.empty() && g_path_is_absolute(v.c_str())) return v;
  return std::string(g_get_home_dir()) + "/" + fallbackUnderHome;
}

std::string made(std::string path) {
  ensureDirectory(path);
  return path;
}

}  // namespace

void configure(DirsConfig config) { stored() = std::move(config); }

const DirsConfig& configuration() {
  if (!stored()) throw std::logic_error("the application's directories were asked for before it named them");
  return *stored();
}

void ensureDirectory(const std::string& path) {
  // An existing directory counts as success, so asking again is harmless.
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) {
    throw std::runtime_error("cannot create directory " + path + ": " + std::strerror(errno));
  }
}

std::string documentsDirectory() {
  if (auto v = fromEnv(configuration().documentsVariable); !v.empty()) return made(v);
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (special && *special) return made(special);
  return made(std::string(g_get_home_dir()) + "/Documents");
}

std::string applicationSupportDirectory() {
  if (auto v = fromEnv(configuration().applicationSupportVariable); !v.empty()) return made(v);
  return made(xdgHome("XDG_DATA_HOME", ".local/share") + "/" + configuration().applicationId);
}

std::string databaseDirectory() {
  if (auto v = fromEnv(configuration().databaseVariable); !v.empty()) return made(v);
  // Moving application support moves the databases with it, unless they have their own variable:
  // /tmp/a gives /tmp/a/databases.
  return made(applicationSupportDirectory() + "/databases");
}

std::string configDirectory() {
  if (auto v = fromEnv(configuration().configVariable); !v.empty()) return made(v);
  return made(xdgHome("XDG_CONFIG_HOME", ".config") + "/" + configuration().applicationId);
}

}  // namespace platform::dirs
