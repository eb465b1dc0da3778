#pragma once
// Image: decoded pixels (a GdkPixbuf underneath), shared and immutable once
// made. Decoding applies the EXIF orientation, so width/height are as shown.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/gobject_ptr.h"
#include "engine/base/max_image_pixels.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace platform::images {

using Bytes = std::vector<std::uint8_t>;

struct ImageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A valid image refused for its size (above the pixel limit).
struct ImageTooLargeError : ImageError {
  using ImageError::ImageError;
};

enum class ResizeMode {
  Fit,    // the whole image inside the box, aspect kept (may be smaller on one side)
  Cover,  // fills the box exactly, aspect kept, the overflow cropped evenly
};

// Decoding refuses images with more pixels than this before their pixels are
// allocated (engine/base/max_image_pixels.h).
inline constexpr std::int64_t kMaxImagePixels = engine::kMaxImagePixels;

class Image {
 public:
  Image() = default;
  // Takes a reference of its own.
  explicit Image(GdkPixbuf* pixbuf);

  // Both fail with ImageError for an image of more than `maxPixels` pixels.
  static Image decode(const Bytes& bytes, std::int64_t maxPixels = kMaxImagePixels);
  static Image loadFile(const std::string& path, std::int64_t maxPixels = kMaxImagePixels);

  bool valid() const { return bool(pixbuf_); }
  int width() const;
  int height() const;
  bool hasAlpha() const;
  // Bytes the pixels take in memory.
  std::size_t byteSize() const;
  GdkPixbuf* pixbuf() const { return pixbuf_.get(); }

  Image resized(int width, int height, ResizeMode mode) const;
  // Quality 1..100 (clamped); alpha is dropped onto white.
  Bytes encodeJpeg(int quality) const;
  // width * height * 3 bytes, row by row, alpha dropped onto white.
  Bytes rgbBytes() const;

 private:
  engine::GObjectPtr<GdkPixbuf> pixbuf_;
};

}  // namespace platform::images
