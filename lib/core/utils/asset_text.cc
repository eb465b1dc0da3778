/*
 * Loads packaged text files from the assets folder, which is the override when one is set and the
 * active view's folder otherwise. A refused path, a failed read or text that is not UTF-8 ends in
 * a std::runtime_error naming the asset.
 */
#include "core/utils/asset_text.h"

#include <glib.h>

#include <stdexcept>

#include "engine/embed/view_host.h"

namespace hub {
namespace {

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string assetsFolder() {
  if (!folderOverride().empty()) return folderOverride();
  return engine::viewAssetsPath(engine::activeView());
}

// An empty string takes the override away again.
void setAssetsFolder(std::string folder) { folderOverride() = std::move(folder); }

engine::Task<std::string> loadAssetText(std::string assetPath) {
  // Asset paths name the packaged folder itself; the bundle keeps its content.
  std::string relative = assetPath.rfind("assets/", 0) == 0 ? assetPath.substr(7) : assetPath;
  // Checked after the prefix is cut, so "assets/" alone counts as empty and "assets//x" as
  // starting with a slash. Two dots are refused anywhere, even inside a file name.
  if (relative.empty() || relative.find("..") != std::string::npos || relative.front() == '/')
    throw std::runtime_error("Unable to load asset: " + assetPath);
  const std::string folder = assetsFolder();
  if (folder.empty()) throw std::runtime_error("Unable to load asset: " + assetPath);
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  const std::string path = folder + "/" + relative;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    g_error_free(error);
    throw std::runtime_error("Unable to load asset: " + assetPath);
  }
  // The length is passed so that the copy does not stop at a NUL byte; GLib's buffer is freed once
  // copied.
  std::string text(contents, length);
  g_free(contents);
  // With an explicit length a NUL byte fails this check too; an empty file passes and gives empty
  // text.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    throw std::runtime_error("Unable to load asset: " + assetPath + " is not UTF-8 text");
  co_return text;
}

}  // namespace hub
