/*
 * Checks that decoding from bytes and from a file refuses images over a pixel cap, and that a
 * failure gives null and a reason.
 */
#include "engine/gtk/pixbuf_decode.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/images/test_images.h"

namespace engine::gtk {
namespace {

TEST(PixbufDecode, ImagesBeyondThePixelCapAreRefusedBeforeTheirPixels) {
  std::string error;
  EXPECT_EQ(decodePixbuf(testimages::hugeClaimPng(), &error), nullptr);
  EXPECT_NE(error.find("too large: 20000 x 20000"), std::string::npos) << error;

  auto path = std::filesystem::temp_directory_path() / ("huge_claim_" + std::to_string(::getpid()) + ".png");
  auto png = testimages::hugeClaimPng();
  // The unnamed stream dies at the end of this statement, which flushes and closes the file before
  // it is loaded.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  error.clear();
  EXPECT_EQ(loadPixbufFile(path.string(), &error), nullptr);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  std::filesystem::remove(path);

  // 100 x 80 is 8000 pixels: a cap of 7999 refuses it and 8000 lets it through, so the cap is
  // inclusive.
  auto jpeg = testimages::solidJpeg(100, 80);
  EXPECT_EQ(decodePixbuf(jpeg, &error, 7999), nullptr);
  GdkPixbuf* shown = decodePixbuf(jpeg, &error, 8000);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(shown), 100);
  g_object_unref(shown);

  error.clear();
  EXPECT_EQ(decodePixbuf({1, 2, 3}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::gtk
