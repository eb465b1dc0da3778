#pragma once
// ImageLoader: how renderers fetch the bytes of URL images. The host (the
// platform layer) installs one that goes through its HTTP client and cache;
// without one, URL images fail to load and show their error node.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace engine {

using ImageBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  virtual Task<ImageBytes> load(std::string url) = 0;

  static ImageLoader* current();
  static void setCurrent(ImageLoader* loader);  // not owned
};

}  // namespace engine
