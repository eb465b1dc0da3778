#pragma once
// Decoding the images the renderer shows (bytes from a URL or a page, a file
// on disk) with a bound on their pixels that is checked before the pixels are
// allocated: an image from a server may claim any size in a few bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/max_image_pixels.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace engine::gtk {

// A new reference, or nullptr with `error` saying why.
GdkPixbuf* decodePixbuf(const std::vector<std::uint8_t>& bytes, std::string* error,
                        std::int64_t maxPixels = kMaxImagePixels);
GdkPixbuf* loadPixbufFile(const std::string& path, std::string* error, std::int64_t maxPixels = kMaxImagePixels);

}  // namespace engine::gtk
