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
      0xFF, 0xE1, 0x00, 0x22,                                                         // APP1, length 34
      'E',  'x',  'i',  'f',  0x00, 0x00,                                             // EXIF header
      'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,                                 // big-endian TIFF, IFD at 8
      0x00, 0x01,                                                                     // one entry
      0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, orientation, 0x00, 0x00,  // Orientation SHORT
      0x00, 0x00, 0x00, 0x00,                                                         // no next IFD
  };
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

// A PNG that claims 20000 x 20000 pixels (1.2 GB decoded) in a few dozen bytes.
inline std::vector<std::uint8_t> hugeClaimPng() {
  auto crc = [](const std::vector<std::uint8_t>& d, size_t from) {
    std::uint32_t c = 0xffffffffu;
    for (size_t i = from; i < d.size(); ++i) {
      c ^= d[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  auto be32 = [](std::vector<std::uint8_t>& d, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) d.push_back(std::uint8_t(v >> s));
  };
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
  be32(chunk, 20000);
  be32(chunk, 20000);
  chunk.insert(chunk.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  be32(png, 13);
  png.insert(png.end(), chunk.begin(), chunk.end());
  be32(png, crc(chunk, 0));
  std::vector<std::uint8_t> idat = {'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0x00, 0x00};
  be32(png, std::uint32_t(idat.size() - 4));
  png.insert(png.end(), idat.begin(), idat.end());
  be32(png, crc(idat, 0));
  return png;
}

}  // namespace testimages
