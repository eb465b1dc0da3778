#include "platform/prefs/preferences.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/async/clock.h"
#include "platform/dirs/atomic_file_writer.h"
#include "platform/dirs/user_dirs.h"

namespace platform::prefs {

Preferences::Preferences(std::string path) : path_(std::move(path)) { load(); }

std::string Preferences::defaultPath() {
  try {
    return platform::dirs::configDirectory() + "/preferences.json";
  } catch (const std::exception& e) {
    // The store still works for this run; save() reports why it cannot write.
    g_warning("%s", e.what());
    return std::string(g_get_user_config_dir()) + "/" + platform::dirs::kApplicationId + "/preferences.json";
  }
}

Preferences& Preferences::shared() {
  static Preferences store(defaultPath());
  return store;
}

void Preferences::load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet
  std::stringstream buffer;
  buffer << in.rdbuf();
  in.close();
  auto parsed = nlohmann::json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_discarded() && parsed.is_object()) {
    values_ = std::move(parsed);
    return;
  }
  std::string aside = path_ + ".corrupt-" + std::to_string(engine::Clock::current().nowMillis());
  if (g_rename(path_.c_str(), aside.c_str()) == 0) {
    g_warning("preferences file %s is unreadable; kept it as %s and started empty", path_.c_str(), aside.c_str());
  } else {
    g_warning("preferences file %s is unreadable and could not be moved aside; starting empty", path_.c_str());
  }
}

bool Preferences::save() {
  auto slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    std::string dir = path_.substr(0, slash);
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) {
      g_warning("cannot create %s: %s", dir.c_str(), std::strerror(errno));
      return false;
    }
  }
  std::string text = values_.dump(2);
  platform::dirs::AtomicFileWriter file(path_);
  if (!file.open() || !file.write(text.data(), text.size()) || !file.commit()) {
    g_warning("preferences not saved: %s", file.error().c_str());
    return false;
  }
  return true;
}

bool Preferences::put(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  return save();
}

std::optional<std::string> Preferences::getString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> Preferences::getBool(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<std::int64_t> Preferences::getInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

std::optional<double> Preferences::getDouble(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return std::nullopt;
  return it->get<double>();
}

std::optional<std::vector<std::string>> Preferences::getStringList(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& v : *it) {
    if (!v.is_string()) return std::nullopt;
    out.push_back(v.get<std::string>());
  }
  return out;
}

bool Preferences::contains(const std::string& key) const { return values_.contains(key); }

std::vector<std::string> Preferences::keys() const {
  std::vector<std::string> out;
  for (auto it = values_.begin(); it != values_.end(); ++it) out.push_back(it.key());
  return out;
}

bool Preferences::setString(const std::string& key, const std::string& value) { return put(key, value); }
bool Preferences::setBool(const std::string& key, bool value) { return put(key, value); }
bool Preferences::setInt(const std::string& key, std::int64_t value) { return put(key, value); }
bool Preferences::setDouble(const std::string& key, double value) { return put(key, value); }
bool Preferences::setStringList(const std::string& key, const std::vector<std::string>& value) {
  return put(key, value);
}

bool Preferences::remove(const std::string& key) {
  values_.erase(key);
  return save();
}

bool Preferences::clear() {
  values_ = nlohmann::json::object();
  return save();
}

}  // namespace platform::prefs
