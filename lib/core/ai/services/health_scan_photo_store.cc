/*
 * Copies picked photos into a folder of the application's own, under random names. keep first asks
 * contains whether the photo is already there, so keeping a stored photo again makes no second
 * copy.
 */
#include "core/ai/services/health_scan_photo_store.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/dirs/user_dirs.h"

namespace hub::ai {
namespace {

namespace fs = std::filesystem;

std::string imageExtension(const fs::path& picked) {
  std::string ext = picked.extension().string();
  // The cast matters because tolower is undefined for negative char values. "A.JPG" gives ".jpg",
  // while an extension not in the list becomes ".img".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* known : {".jpg", ".jpeg", ".png", ".webp", ".gif", ".bmp"})
    if (ext == known) return ext;
  return ".img";
}

}  // namespace

std::string HealthScanPhotoStore::directory() {
  const std::string dir = platform::dirs::applicationSupportDirectory() + "/health_scan_photos";
  platform::dirs::ensureDirectory(dir);
  return dir;
}

std::string HealthScanPhotoStore::keep(const std::string& pickedPath) {
  std::error_code ec;
  const fs::path source(pickedPath);
  if (!fs::is_regular_file(source, ec)) throw std::runtime_error("The photo could not be read: " + pickedPath);
  if (contains(pickedPath)) return fs::canonical(source).string();
  gchar* uuid = g_uuid_string_random();
  const fs::path target = fs::path(directory()) / (std::string("scan_") + uuid + imageExtension(source));
  g_free(uuid);
  // With copy_options::none an existing target is an error, so a stored photo is not overwritten.
  if (!fs::copy_file(source, target, fs::copy_options::none, ec) || ec)
    throw std::runtime_error("The photo could not be copied: " + ec.message());
  return target.string();
}

bool HealthScanPhotoStore::contains(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // The canonical path resolves links and "..", so a link in the folder that leads outside does
  // not count as stored. A missing file sets the error and gives false.
  const fs::path file = fs::canonical(fs::path(path), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  const fs::path folder = fs::canonical(fs::path(directory()), ec);
  if (ec) return false;
  // Only files directly in the folder match; one in a subfolder has another parent.
  return file.parent_path() == folder;
}

}  // namespace hub::ai
