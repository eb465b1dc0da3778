#pragma once
// Small images made at test time.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

namespace testimages {

inline std::vector<std::uint8_t> solidJpeg(int w, int h) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  gdk_pixbuf_fill(p, 0x3080c0ff);
  gchar* buf = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(p, &buf, &size, "jpeg", nullptr, "quality", "90", nullptr);
  g_object_unref(p);
  std::vector<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(buf), reinterpret_cast<std::uint8_t*>(buf) + size);
  g_free(buf);
  return out;
}

// Inserts an EXIF segment holding only the orientation tag after the JPEG's SOI.
inline std::vector<std::uint8_t> withExifOrientation(std::vector<std::uint8_t> jpeg, std::uint8_t orientation) {
  std::vector<std::uint8_t> app1 = {
      0xFF, 0xE1, 0x00, 0x22,              // APP1, length 34
      'E',  'x',  'i',  'f',  0x00, 0x00,  // EXIF header
      'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,  // big-endian TIFF, IFD at 8
      0x00, 0x01,                                      // one entry
      0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, orientation, 0x00, 0x00,  // Orientation SHORT
      0x00, 0x00, 0x00, 0x00,                                                        // no next IFD
  };
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

}  // namespace testimages
