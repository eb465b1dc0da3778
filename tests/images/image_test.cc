/*
 * Checks decoding, JPEG encoding, scaling and the refusal of bad or oversized input, using small
 * pictures generated in memory, so sizes can be compared exactly. Failures must surface as
 * ImageError.
 */
#include "platform/images/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/images/test_images.h"

namespace platform::images {
namespace {

TEST(Image, DecodesAndEncodesJpeg) {
  Image image = Image::decode(testimages::solidJpeg(40, 20));
  EXPECT_EQ(image.width(), 40);
  EXPECT_EQ(image.height(), 20);
  Bytes low = image.encodeJpeg(5), high = image.encodeJpeg(100);
  EXPECT_LT(low.size(), high.size());
  EXPECT_EQ(Image::decode(low).width(), 40);
  // Three bytes a pixel with no padding at the ends of rows: 40 x 20 gives 2400.
  EXPECT_EQ(image.rgbBytes().size(), 40u * 20u * 3u);
}

TEST(Image, AppliesTheExifOrientation) {
  // Orientation 6: the camera was turned a quarter; shown rotated clockwise.
  Image image = Image::decode(testimages::withExifOrientation(testimages::solidJpeg(40, 20), 6));
  EXPECT_EQ(image.width(), 20);
  EXPECT_EQ(image.height(), 40);
}

TEST(Image, ResizesToFitOrCover) {
  Image image = Image::decode(testimages::solidJpeg(400, 200));
  struct Case {
    ResizeMode mode;
    int w, h, wantW, wantH;
  } cases[] = {
      {ResizeMode::Fit, 100, 100, 100, 50},
      {ResizeMode::Fit, 1000, 100, 200, 100},
      {ResizeMode::Cover, 100, 100, 100, 100},
      {ResizeMode::Cover, 50, 300, 50, 300},
  };
  // Fit takes the smaller scale: 400 x 200 into 1000 x 100 gives min(2.5, 0.5) = 0.5, so 200 x
  // 100. Cover must fill the box exactly: for 50 x 300 the height needs 1.5, giving 600 x 300, and
  // the excess width is cut.
  for (const auto& c : cases) {
    Image out = image.resized(c.w, c.h, c.mode);
    EXPECT_EQ(out.width(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(out.height(), c.wantH) << c.w << "x" << c.h;
  }
  EXPECT_THROW(image.resized(0, 10, ResizeMode::Fit), ImageError);
}

TEST(Image, UndecodableDataFails) {
  EXPECT_THROW(Image::decode({}), ImageError);
  EXPECT_THROW(Image::decode({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), ImageError);
  auto jpeg = testimages::solidJpeg(40, 20);
  // The first third keeps a valid JPEG start, so the failure has to come from the missing rest.
  jpeg.resize(jpeg.size() / 3);
  EXPECT_THROW(Image::decode(jpeg), ImageError);
  EXPECT_THROW(Image::loadFile("/nonexistent/x.png"), ImageError);
}

}  // namespace

TEST(Image, RefusesImagesBeyondThePixelCapBeforeDecoding) {
  try {
    Image::decode(testimages::hugeClaimPng());
    ADD_FAILURE() << "decoded";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("too large: 20000 x 20000"), std::string::npos) << e.what();
  }
  auto jpeg = testimages::solidJpeg(100, 80);
  // 100 x 80 is 8000 pixels: one below that is refused, and a cap of exactly 8000 is accepted.
  EXPECT_THROW(Image::decode(jpeg, 7999), ImageError);
  EXPECT_EQ(Image::decode(jpeg, 8000).width(), 100);

  auto path = std::filesystem::temp_directory_path() / ("huge_" + std::to_string(::getpid()) + ".png");
  auto png = testimages::hugeClaimPng();
  // Loading from a file must apply the default cap as well, so the same PNG is tried from disk.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  EXPECT_THROW(Image::loadFile(path.string()), ImageError);
  std::filesystem::remove(path);
}

}  // namespace platform::images
