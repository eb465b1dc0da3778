/*
 * Shrinks a photo to a fixed pixel grid and reduces it to colour shares, brightness, contrast and
 * edge figures. Both loaders go through decode, which resamples, and then measure, which
 * classifies colours in one pass and reuses the stored luminance for edges and spread. Failures
 * reach the caller as exceptions, not as default features.
 */
#include "core/ai/engines/health_image_features.h"

#include <cmath>
#include <cstdlib>

#include "core/utils/file_bytes.h"
#include "platform/images/image.h"

namespace hub::ai {

namespace {
constexpr int kSide = HealthImagePixels::kSide;
constexpr int kPixels = kSide * kSide;
}  // namespace

HealthImagePixels HealthImagePixels::resample(const std::vector<std::uint8_t>& rgb, int width, int height) {
  HealthImagePixels out;
  if (width == kSide && height == kSide) {
    out.rgb = rgb;
    return out;
  }
  out.rgb.resize(std::size_t(kPixels) * 3);
  // The steps are fractional and int() cuts the result: width 400 gives a step of 2.5, so x = 3
  // reads column 7; width 80 gives 0.5, so each column is read twice. Width and height must be at
  // least 1.
  const double sx = double(width) / kSide, sy = double(height) / kSide;
  std::uint8_t* dst = out.rgb.data();
  for (int y = 0; y < kSide; ++y) {
    const auto row = std::size_t(std::min(height - 1, int(sy * y))) * std::size_t(width);
    for (int x = 0; x < kSide; ++x) {
      const std::uint8_t* src = rgb.data() + (row + std::size_t(std::min(width - 1, int(sx * x)))) * 3;
      *dst++ = src[0];
      *dst++ = src[1];
      *dst++ = src[2];
    }
  }
  return out;
}

HealthImagePixels HealthImagePixels::decode(const std::vector<std::uint8_t>& bytes) {
  platform::images::Image image;
  try {
    image = platform::images::Image::decode(bytes);
  } catch (const platform::images::ImageTooLargeError&) {
    // Handlers are tried in order: the size-limit error keeps its own type, and other image errors
    // become HealthImageDecodeError.
    throw;
  } catch (const platform::images::ImageError&) {
    throw HealthImageDecodeError();
  }
  return resample(image.rgbBytes(), image.width(), image.height());
}

HealthImageFeatures HealthImageFeatures::measure(const HealthImagePixels& pixels) {
  std::vector<double> lum(kPixels);
  int red = 0, brown = 0, green = 0, yellow = 0, white = 0, dark = 0;
  double total = 0;
  const std::uint8_t* p = pixels.rgb.data();
  // rgb must hold 160 × 160 × 3 = 76,800 bytes: the loop goes by the grid, not by the vector's
  // size.
  for (int i = 0; i < kPixels; ++i, p += 3) {
    const int r = p[0], g = p[1], b = p[2];
    const double l = (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
    lum[i] = l;
    total += l;
    // The first class that holds; at most one per pixel.
    if (r >= 141 && g <= 94 && b <= 94)
      ++red;
    else if (g > r + 18 && g > 90)
      ++green;
    else if (r >= 171 && g >= 141 && b <= 109)
      ++yellow;
    else if (l > 0.82)
      ++white;
    else if (l >= 0.18) {
      // Mid-tones that are not brown count in no class, so the ratios need not sum to 1: (120, 80,
      // 40) is brown, grey (128, 128, 128) is nothing. The braces keep the else below tied to the
      // luminance test; without them it would pair with this if.
      if (b < 80 && g > 35 && r > 70 && r >= g) ++brown;
    } else
      ++dark;
  }
  int edges = 0;
  // The outermost rows and columns are left out because the gradient reads all four neighbours. A
  // step from 0.2 on the left to 0.6 on the right gives 0.4 and counts as an edge.
  for (int y = 1; y < kSide - 1; ++y)
    for (int x = 1; x < kSide - 1; ++x) {
      const int i = y * kSide + x;
      const double gradient = std::abs(lum[i + 1] - lum[i - 1]) + std::abs(lum[i + kSide] - lum[i - kSide]);
      if (gradient > 0.35) ++edges;
    }
  const double mean = total / kPixels;
  double squares = 0;
  for (double l : lum) squares += (l - mean) * (l - mean);
  return {.redRatio = double(red) / kPixels,
          .brownRatio = double(brown) / kPixels,
          .greenRatio = double(green) / kPixels,
          .yellowRatio = double(yellow) / kPixels,
          .whiteRatio = double(white) / kPixels,
          .darkRatio = double(dark) / kPixels,
          .meanBrightness = mean,
          .edgeDensity = double(edges) / kPixels,
          .brightnessStdDev = std::sqrt(squares / kPixels)};
}

engine::Task<HealthImageFeatures> HealthImageFeatures::fromFile(std::string path) {
  auto bytes = readFileBytes(path);
  co_return measure(HealthImagePixels::decode(bytes));
}

engine::Task<HealthImageFeatures> HealthImageFeatures::fromBytes(std::vector<std::uint8_t> bytes) {
  co_return measure(HealthImagePixels::decode(bytes));
}

}  // namespace hub::ai
