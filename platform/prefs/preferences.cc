/*
 * Keeps settings in memory and merges them into a JSON file that other processes may also change.
 * Getters read only values_. Each change goes into values_ and is also recorded in pending_ or
 * pendingClear_, and save() then replays those records on a fresh read of the file under the
 * folder's lock. The records are dropped only once the write has been committed, so a failed save
 * is retried as part of the next change. values_ is a JSON object at all times, which the lookups
 * by key rely on.
 */
#include "platform/prefs/preferences.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/async/clock.h"
#include "platform/dirs/atomic_file_writer.h"
#include "platform/dirs/user_dirs.h"
#include "platform/json/nesting_limited_parse.h"

namespace platform::prefs {

namespace {

// "/home/u/p.json" gives "/home/u" and a bare "p.json" gives "."; "/p.json" needs its own case,
// because cutting at position 0 would leave an empty path.
std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An advisory lock on the folder that holds the file (a lock file of its own
// would be one more file beside it). Held while a store reads, merges and
// writes, and while it removes leftovers, so it never takes another
// process's temporary file in the middle of a write.
class FolderLock {
 public:
  // A folder that cannot be opened, such as one not yet created on a first run, leaves fd_ at -1
  // and nothing is locked. The lock belongs to this one open descriptor, so a second FolderLock on
  // the same folder waits even within the same process; never nest them.
  explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      // A signal can interrupt the wait, in which case the lock has not been taken and must be
      // asked for again.
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor twice and release the lock early.
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

enum class ReadResult { Missing, Read, Unreadable };

// Writes to `out` only when it returns Read, so the caller's starting value stands in the other
// two cases. An empty file is not valid JSON and counts as Unreadable, not Missing.
ReadResult readObject(const std::string& path, nlohmann::json& out) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_error_free(error);
    return missing ? ReadResult::Missing : ReadResult::Unreadable;
  }
  auto parsed = platform::tryParseJson(std::string_view(contents, length));
  g_free(contents);
  if (!parsed || !parsed->is_object()) return ReadResult::Unreadable;
  out = std::move(*parsed);
  return ReadResult::Read;
}

// Whether the value can be written out (nlohmann refuses text that is not UTF-8).
bool storable(const std::string& key, const nlohmann::json& value) {
  // Dumps a throwaway object holding just this pair, so that the key is checked along with the
  // value.
  try {
    nlohmann::json probe = nlohmann::json::object();
    probe[key] = value;
    (void)probe.dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  // The lock taken here is released before load() runs.
  removeLeftovers();
  load();
}

std::string Preferences::defaultPath() {
  // Stays outside the try block so that its exception reaches the caller instead of leading to the
  // fallback path.
  const auto& config = platform::dirs::configuration();  // throws when the application has not named itself
  try {
    return platform::dirs::configDirectory() + "/preferences.json";
  } catch (const std::runtime_error& e) {
    // The store still works for this run; save() reports why it cannot write.
    g_warning("%s", e.what());
    return std::string(g_get_user_config_dir()) + "/" + config.applicationId + "/preferences.json";
  }
}

Preferences& Preferences::shared() {
  // Built once even when first calls race. If defaultPath() throws, the store stays unmade and the
  // next call tries again.
  static Preferences store(defaultPath());
  return store;
}

void Preferences::removeLeftovers() {
  FolderLock lock(folderOf(path_));
  platform::dirs::AtomicFileWriter::removeStaleParts(path_);
}

void Preferences::load() {
  nlohmann::json parsed;
  switch (readObject(path_, parsed)) {
    case ReadResult::Missing: return;
    case ReadResult::Read: values_ = std::move(parsed); return;
    case ReadResult::Unreadable: break;
  }
  // The time in the name keeps an earlier set-aside copy from being overwritten by a later one.
  std::string aside = path_ + ".corrupt-" + std::to_string(engine::Clock::current().nowMillis());
  if (g_rename(path_.c_str(), aside.c_str()) == 0) {
    g_warning("preferences file %s is unreadable; kept it as %s and started empty", path_.c_str(), aside.c_str());
  } else {
    g_warning("preferences file %s is unreadable and could not be moved aside; starting empty", path_.c_str());
  }
}

bool Preferences::save() {
  const std::string folder = folderOf(path_);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    g_warning("cannot create %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  // The folder must exist before it can be locked, and the lock has to span the read, the merge
  // and the commit; otherwise another store could write in between and lose its change.
  FolderLock lock(folder);
  // What another instance wrote since we last looked is the base; our own
  // changes go on top of it.
  nlohmann::json merged = nlohmann::json::object();
  // A file made unreadable meanwhile is replaced by what this store knows.
  if (readObject(path_, merged) == ReadResult::Unreadable) merged = values_;
  // The clear comes before the pending keys because clear() empties pending_, so whatever is in
  // there was changed afterwards. After a failed clear(), setInt("a", 1) writes a file holding
  // only "a".
  if (pendingClear_) merged = nlohmann::json::object();
  for (auto& [key, value] : pending_) {
    if (value) {
      merged[key] = *value;
    } else {
      merged.erase(key);
    }
  }
  std::string text = merged.dump(2);
  platform::dirs::AtomicFileWriter file(path_);
  if (!file.open() || !file.write(text.data(), text.size()) || !file.commit()) {
    g_warning("preferences not saved: %s", file.error().c_str());
    return false;
  }
  // From here on the getters also see what other processes had written.
  values_ = std::move(merged);
  pending_.clear();
  pendingClear_ = false;
  return true;
}

bool Preferences::put(const std::string& key, nlohmann::json value) {
  // Checked before anything is stored: a bad value left in pending_ would make the dump in save()
  // throw on this and every later change.
  if (!storable(key, value)) {
    g_warning("preferences: refused a value that is not valid UTF-8 text");
    return false;
  }
  // Copied here and moved on the next line; the order matters, since a moved-from value would be
  // stored empty.
  values_[key] = value;
  pending_[key] = std::move(value);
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
  // An integer in the file, such as 12, gives nothing here. setDouble(12) still reads back,
  // because the library writes it as 12.0.
  if (it == values_.end() || !it->is_number_float()) return std::nullopt;
  return it->get<double>();
}

std::optional<std::vector<std::string>> Preferences::getStringList(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& v : *it) {
    // One element of another type rejects the whole list, while an empty array gives an empty
    // list.
    if (!v.is_string()) return std::nullopt;
    out.push_back(v.get<std::string>());
  }
  return out;
}

bool Preferences::contains(const std::string& key) const { return values_.contains(key); }

// The library's default object type is sorted, so the keys come in key order, not in the order
// they were set.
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
  // The empty entry tells save() to erase the key from what it reads; without it the merge would
  // bring the key back from disk.
  pending_[key] = std::nullopt;
  return save();
}

bool Preferences::clear() {
  values_ = nlohmann::json::object();
  pending_.clear();
  pendingClear_ = true;
  return save();
}

}  // namespace platform::prefs
