/*
 * Turns a photo into one score per label through a pluggable classifier and mixes those scores
 * with the heuristic signals. A path becomes bytes, bytes become 160 × 160 pixels, and pixels
 * become 0..1 floats for the model. No classifier, a photo that does not decode and a model that
 * throws all end in an empty table, which blendSignals answers with the heuristic signals alone.
 */
#include "core/ai/engines/health_image_classifier.h"

#include <glib.h>

#include "core/ai/engines/health_image_features.h"
#include "core/utils/file_bytes.h"

namespace hub::ai {

engine::Task<HealthScoreTable> HealthTfliteRunner::classifyFile(std::string path) {
  if (!classifier_) co_return HealthScoreTable();
  // The read happens outside the try in classifyBytes, so an exception from it leaves through this
  // task.
  auto classifying = classifyBytes(readFileBytes(path));
  co_return co_await classifying;
}

engine::Task<HealthScoreTable> HealthTfliteRunner::classifyBytes(std::vector<std::uint8_t> bytes) {
  if (!classifier_ || classifier_->labels().empty()) co_return HealthScoreTable();
  HealthImagePixels pixels;
  try {
    pixels = HealthImagePixels::decode(bytes);
  } catch (const std::exception& e) {
    g_message("health image model: the photo was not classified: %s", e.what());
    co_return HealthScoreTable();
  }
  co_return classifyPixels(pixels.rgb);
}

HealthScoreTable HealthTfliteRunner::classifyPixels(const std::vector<std::uint8_t>& rgb160) {
  if (!classifier_ || classifier_->labels().empty()) return {};
  std::vector<float> input(rgb160.size());
  for (std::size_t i = 0; i < rgb160.size(); ++i) input[i] = float(rgb160[i]) / 255.0f;
  const auto& labels = classifier_->labels();
  std::vector<float> output(labels.size(), 0.0f);
  try {
    classifier_->run(input, output);
  } catch (const std::exception& e) {
    g_message("health image model: the photo was not classified: %s", e.what());
    return {};
  }
  double sum = 0;
  for (float v : output) sum += v;
  // Written as a negation so that a NaN sum is rejected too, before it can become the divisor.
  if (!(sum > 0)) return {};
  HealthScoreTable scores;
  for (std::size_t i = 0; i < labels.size() && i < output.size(); ++i) scores.set(labels[i], output[i] / sum);
  return scores;
}

HealthScoreTable HealthTfliteRunner::blendSignals(const HealthScoreTable& heuristic, const HealthScoreTable& model) {
  if (model.empty()) return heuristic;
  HealthScoreTable blended;
  // With heuristic a = 0.4 and model a = 0.2, b = 0.8: a = 0.14 + 0.13 = 0.27 and b = 0.52;
  // dividing by the sum 0.79 gives about 0.34 and 0.66.
  for (const auto& [key, score] : heuristic) blended.set(key, 0.35 * score + 0.65 * model.get(key));
  for (const auto& [key, score] : model)
    if (!heuristic.contains(key)) blended.set(key, 0.65 * score);
  double sum = 0;
  for (const auto& [key, value] : blended) sum += value;
  if (!(sum > 0)) return heuristic;
  std::vector<HealthScoreTable::Entry> normalised;
  for (const auto& [key, value] : blended) normalised.emplace_back(key, value / sum);
  return HealthScoreTable(std::move(normalised));
}

}  // namespace hub::ai
