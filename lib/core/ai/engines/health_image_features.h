#pragma once
// HealthImageFeatures: nine pixel statistics of a photo shrunk to 160 × 160
// (colour shares, brightness, edges, contrast), the first stage of the poultry
// health triage. No trained model: plain arithmetic over the pixels.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace hub::ai {

// Bytes that no decoder recognises: "Could not decode image".
struct HealthImageDecodeError : std::logic_error {
  HealthImageDecodeError() : std::logic_error("Could not decode image") {}
};

// The photo as the triage measures it: kSide × kSide RGB pixels, row by row.
struct HealthImagePixels {
  static constexpr int kSide = 160;
  std::vector<std::uint8_t> rgb;  // kSide * kSide * 3

  // Decodes (EXIF orientation applied, first frame only) and resamples by
  // nearest neighbour without keeping the aspect ratio: the pixel at (x, y) is
  // the source's at (floor(W / 160 · x), floor(H / 160 · y)). Throws
  // HealthImageDecodeError for unknown bytes, and the decoder's own error for
  // an image above the pixel limit.
  static HealthImagePixels decode(const std::vector<std::uint8_t>& bytes);
  // The same resample of already decoded pixels (width * height * 3 bytes).
  static HealthImagePixels resample(const std::vector<std::uint8_t>& rgb, int width, int height);
};

struct HealthImageFeatures {
  double redRatio = 0;
  double brownRatio = 0;
  double greenRatio = 0;
  double yellowRatio = 0;
  double whiteRatio = 0;
  double darkRatio = 0;
  // Mean luminance, 0 to 1.
  double meanBrightness = 0;
  // Share of pixels on a strong edge (interior pixels only, over all pixels).
  double edgeDensity = 0;
  // Population standard deviation of the luminance.
  double brightnessStdDev = 0;

  // A file that cannot be read fails with the file system's error.
  static engine::Task<HealthImageFeatures> fromFile(std::string path);
  static engine::Task<HealthImageFeatures> fromBytes(std::vector<std::uint8_t> bytes);
  static HealthImageFeatures measure(const HealthImagePixels& pixels);
};

}  // namespace hub::ai
