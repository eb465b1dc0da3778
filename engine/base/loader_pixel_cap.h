#pragma once
// LoaderPixelCap: bounds the pixels of an image being decoded (see
// max_image_pixels.h). The cap is checked once the header is read, before the
// pixels are allocated, and makes the loader stop with an error instead.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

#include "engine/base/max_image_pixels.h"

namespace engine {

class LoaderPixelCap {
 public:
  // Watches `loader` for as long as it is fed; must outlive its writes.
  LoaderPixelCap(GdkPixbufLoader* loader, std::int64_t maxPixels) : maxPixels_(maxPixels) {
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), this);
  }
  LoaderPixelCap(const LoaderPixelCap&) = delete;
  LoaderPixelCap& operator=(const LoaderPixelCap&) = delete;

  // A decoded image is checked too: not every format announces its size.
  bool exceededBy(int width, int height) {
    width_ = width;
    height_ = height;
    if (std::int64_t(width) * height > maxPixels_) refused_ = true;
    return refused_;
  }
  bool refused() const { return refused_; }
  // The size the image claimed.
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  static void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    // A size of 0 makes the loader stop instead of allocating.
    if (static_cast<LoaderPixelCap*>(data)->exceededBy(width, height)) gdk_pixbuf_loader_set_size(loader, 0, 0);
  }

  std::int64_t maxPixels_;
  int width_ = 0, height_ = 0;
  bool refused_ = false;
};

}  // namespace engine
