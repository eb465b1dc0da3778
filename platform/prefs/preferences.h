#pragma once
// Preferences: typed key-value settings kept in one JSON file. The file is
// read when the store is made; every change rewrites it atomically
// (temporary file, fsync, rename), so a crash leaves the old or the new file,
// never half of one. A file that cannot be read (malformed, not a JSON
// object, no read permission, not a file) is renamed aside
// ("<name>.corrupt-<millis>") and the store starts empty. Temporary files a
// crash left behind are removed when the store is made.
//
// Several processes may share the file (the app may run twice): a change
// takes an advisory lock on the file's folder, reads the file again, applies
// only the keys this store changed and writes the result, so neither side
// loses the other's updates. The merged values become this store's view.
//
// Getters return nothing for a missing key and for a value of another type.
// Setters return false when the file could not be written (the value is still
// held in memory for this run and written with the next change) and when the
// value cannot be stored at all (text that is not UTF-8): such a value never
// enters the store.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::prefs {

class Preferences {
 public:
  explicit Preferences(std::string path);

  // platform::dirs::configDirectory() + "/preferences.json".
  static std::string defaultPath();
  // The store of the default file, made on first use.
  static Preferences& shared();

  const std::string& path() const { return path_; }

  std::optional<std::string> getString(const std::string& key) const;
  std::optional<bool> getBool(const std::string& key) const;
  std::optional<std::int64_t> getInt(const std::string& key) const;
  std::optional<double> getDouble(const std::string& key) const;
  std::optional<std::vector<std::string>> getStringList(const std::string& key) const;
  bool contains(const std::string& key) const;
  std::vector<std::string> keys() const;

  bool setString(const std::string& key, const std::string& value);
  bool setBool(const std::string& key, bool value);
  bool setInt(const std::string& key, std::int64_t value);
  bool setDouble(const std::string& key, double value);
  bool setStringList(const std::string& key, const std::vector<std::string>& value);
  bool remove(const std::string& key);
  bool clear();

 private:
  void load();
  void removeLeftovers();
  bool save();
  bool put(const std::string& key, nlohmann::json value);

  std::string path_;
  nlohmann::json values_ = nlohmann::json::object();
  // Changes not yet on disk: a value, or nothing for a removed key.
  std::map<std::string, std::optional<nlohmann::json>> pending_;
  bool pendingClear_ = false;
};

}  // namespace platform::prefs
