#pragma once
// Reading a packaged asset as UTF-8 text by its path ("assets/help/faq.md").

#include <string>

#include "engine/async/task.h"

namespace hub {

// The folder that holds the packaged assets: the one set by
// setAssetsFolder, else the engine view's project assets.
std::string assetsFolder();
// For programs without an engine view (tests point it at the source tree).
void setAssetsFolder(std::string folder);

// Raises std::runtime_error when the file is missing, unreadable or not UTF-8.
engine::Task<std::string> loadAssetText(std::string assetPath);

}  // namespace hub
