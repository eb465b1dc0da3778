// The photo half of the health triage: the pixel statistics of a
// 12-megapixel camera JPEG (decode, EXIF turn, nearest-neighbour resample
// and the nine statistics), and the statistics alone of one 160 × 160 image,
// whose goal is at most 2 ms. Reports the times; asserts nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/ai/engines/health_image_features.h"
#include "core/ai/engines/health_triage_engine.h"
#include "core/ai/engines/health_visual_signals.h"
#include "engine/async/main_loop.h"
#include "tests/ai/health_test_images.h"

namespace {

using hub::ai::HealthImageFeatures;
using hub::ai::HealthImagePixels;

// A noisy 4000 × 3000 photo-like JPEG (gradients and speckle, so that the
// decoder does real work), made once.
const std::vector<std::uint8_t>& cameraJpeg() {
  static const std::vector<std::uint8_t> bytes = [] {
    const int w = 4000, h = 3000;
    std::uint32_t seed = 12345;
    return hub::ai::testing::jpeg(w, h, [&](int x, int y) {
      seed = seed * 1664525u + 1013904223u;
      return hub::ai::testing::Rgb{std::uint8_t((x * 255 / w + (seed >> 28)) & 0xff),
                                   std::uint8_t((y * 255 / h + (seed >> 26)) & 0xff),
                                   std::uint8_t(((x + y) & 0x7f) + (seed >> 29))};
    });
  }();
  return bytes;
}

void BM_FromBytes12Megapixels(benchmark::State& state) {
  const auto& bytes = cameraJpeg();
  for (auto _ : state) {
    auto features = engine::runUntilComplete(HealthImageFeatures::fromBytes(bytes));
    benchmark::DoNotOptimize(features);
  }
  state.counters["jpeg_kb"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_FromBytes12Megapixels)->Unit(benchmark::kMillisecond);

void BM_Statistics160(benchmark::State& state) {
  const HealthImagePixels pixels = HealthImagePixels::decode(cameraJpeg());
  for (auto _ : state) {
    auto features = HealthImageFeatures::measure(pixels);
    benchmark::DoNotOptimize(features);
  }
}
BENCHMARK(BM_Statistics160)->Unit(benchmark::kMicrosecond);

// Everything after the statistics: signals, scores, ranking and questions.
void BM_TriageOfOnePhoto(benchmark::State& state) {
  const auto features = HealthImageFeatures::measure(HealthImagePixels::decode(cameraJpeg()));
  hub::ai::HealthVisualSignalExtractor extractor;
  hub::ai::HealthTriageEngine triage;
  for (auto _ : state) {
    auto signals = extractor.extract(features, hub::ai::HealthScanType::birdExterior);
    auto result = triage.visionResultFromSignals(hub::ai::HealthLogContext::empty(), extractor.topPredictions(signals),
                                                 hub::ai::HealthScanType::birdExterior, false, signals);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_TriageOfOnePhoto)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
