/*
 * Keeps a copy of a picked logo in a "farm_logos" folder under the database directory and refers
 * to it by file URI. keepPendingLogo checks the image, writes the copy and returns its URI.
 * pendingLogoPath turns such a URI back into a path, and discardPendingLogo deletes only what that
 * function accepts.
 */
#include "features/farms/data/pending_farm_logo.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <stdexcept>

#include "core/utils/upload_file_check.h"
#include "platform/crypto/uuid.h"
#include "platform/dirs/user_dirs.h"

namespace hub::offline {
namespace {

constexpr std::string_view kScheme = "file://";

std::string logoDirectory() { return platform::dirs::databaseDirectory() + "/farm_logos"; }

std::string extensionOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder name: "/a.b/logo" has no extension, not
  // ".b/logo".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char c : ext)
    if (!(g_ascii_isalnum(c) || c == '.')) return "";  // never let a name shape the copy's path
  // The limit counts the dot, so ".jpeg" (5) is kept and ".picture" (8) is dropped.
  return ext.size() <= 6 ? ext : "";
}

}  // namespace

bool isPendingLogo(std::string_view logoUrl) { return logoUrl.substr(0, kScheme.size()) == kScheme; }

std::string pendingLogoPath(std::string_view logoUrl) {
  if (!isPendingLogo(logoUrl)) return "";
  // Percent escapes are decoded here, so the folder test below sees the real path. A malformed URI
  // gives null.
  gchar* path = g_filename_from_uri(std::string(logoUrl).c_str(), nullptr, nullptr);
  if (!path) return "";
  std::string out = path;
  g_free(path);
  // Only our own copies are ever uploaded, whatever the row says.
  const std::string dir = logoDirectory() + "/";
  if (out.compare(0, dir.size(), dir) != 0 || out.find("/..") != std::string::npos) return "";
  return out;
}

engine::Task<std::string> keepPendingLogo(std::string pickedPath) {
  auto checking = checkUploadFile(pickedPath, UploadKinds::imagesOnly);
  // A rejected file throws here, before any folder or copy is made.
  std::vector<std::uint8_t> bytes = co_await checking;
  const std::string dir = logoDirectory();
  platform::dirs::ensureDirectory(dir);
  // The fresh UUID keeps two picks with the same file name from overwriting each other.
  const std::string copy = dir + "/" + platform::uuidV4() + extensionOf(pickedPath);
  GError* error = nullptr;
  if (!g_file_set_contents(copy.c_str(), reinterpret_cast<const gchar*>(bytes.data()),
                           static_cast<gssize>(bytes.size()), &error)) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(text);
  }
  gchar* uri = g_filename_to_uri(copy.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  co_return out;
}

void discardPendingLogo(std::string_view logoUrl) {
  const std::string path = pendingLogoPath(logoUrl);
  if (!path.empty()) g_remove(path.c_str());
}

}  // namespace hub::offline
