/*
 * Painter functions give the colour at each column and row; the helpers walk them row by row from
 * the top left and turn them into raw RGB bytes or, through a GdkPixbuf, into encoded PNG or JPEG
 * bytes. Any of these byte vectors can then be written to disk. PNG keeps pixels exact, JPEG only
 * roughly.
 */
#pragma once
// Small photos made at test time for the health triage: exact pixels (PNG)
// and written files.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace hub::ai::testing {

using Rgb = std::array<std::uint8_t, 3>;
using PixelFn = std::function<Rgb(int x, int y)>;

inline std::vector<std::uint8_t> rgbOf(int w, int h, const PixelFn& pixel) {
  std::vector<std::uint8_t> rgb;
  // Widening the first factor makes the whole product size_t arithmetic.
  rgb.reserve(std::size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = pixel(x, y);
      rgb.insert(rgb.end(), p.begin(), p.end());
    }
  return rgb;
}

inline std::vector<std::uint8_t> encode(int w, int h, const PixelFn& pixel, const char* type) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  const int stride = gdk_pixbuf_get_rowstride(p);
  guchar* px = gdk_pixbuf_get_pixels(p);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = pixel(x, y);
      // Rows may be padded at the end, so the offset uses the stride, not w * 3.
      for (int k = 0; k < 3; ++k) px[y * stride + x * 3 + k] = c[k];
    }
  gchar* buf = nullptr;
  gsize size = 0;
  if (std::string(type) == "jpeg")
    gdk_pixbuf_save_to_buffer(p, &buf, &size, "jpeg", nullptr, "quality", "95", nullptr);
  else
    gdk_pixbuf_save_to_buffer(p, &buf, &size, type, nullptr, nullptr);
  g_object_unref(p);
  // The bytes are copied out because buf is GLib's and must be released with g_free.
  std::vector<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(buf), reinterpret_cast<std::uint8_t*>(buf) + size);
  g_free(buf);
  return out;
}

inline std::vector<std::uint8_t> png(int w, int h, const PixelFn& pixel) { return encode(w, h, pixel, "png"); }
inline std::vector<std::uint8_t> jpeg(int w, int h, const PixelFn& pixel) { return encode(w, h, pixel, "jpeg"); }

inline PixelFn solid(Rgb colour) {
  return [colour](int, int) { return colour; };
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace hub::ai::testing
