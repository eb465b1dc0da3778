#pragma once
// HealthTfliteRunner: the optional image classifier of the health triage and
// the blend of its scores with the heuristic visual signals.
//
// This build carries no image-model runtime, so no classifier is ever loaded:
// the runner answers with an empty map and the heuristic signals stand alone.
// `ImageClassifier` is the seam a runtime plugs into.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ai/health_score_table.h"
#include "engine/async/task.h"

namespace hub::ai {

class ImageClassifier {
 public:
  virtual ~ImageClassifier() = default;
  // The output classes in output order, each a visual signal key.
  virtual const std::vector<std::string>& labels() const = 0;
  // `input`: 1 × 160 × 160 × 3 values in 0..1, row by row, red, green, blue.
  // `output`: one score per label, zeroed before the call.
  virtual void run(const std::vector<float>& input, std::vector<float>& output) = 0;
};

class HealthTfliteRunner {
 public:
  HealthTfliteRunner() = default;
  explicit HealthTfliteRunner(std::unique_ptr<ImageClassifier> classifier) : classifier_(std::move(classifier)) {}

  bool hasClassifier() const { return classifier_ != nullptr; }
  void setClassifier(std::unique_ptr<ImageClassifier> classifier) { classifier_ = std::move(classifier); }

  // Empty without a classifier (the file is not read then).
  engine::Task<HealthScoreTable> classifyFile(std::string path);
  // Label → score summing to 1; empty without a classifier or labels, for
  // undecodable bytes or when the scores sum to 0. Never fails.
  engine::Task<HealthScoreTable> classifyBytes(std::vector<std::uint8_t> bytes);
  HealthScoreTable classifyPixels(const std::vector<std::uint8_t>& rgb160);

  // 0.35 × heuristic + 0.65 × model per key (heuristic keys first), summing
  // to 1; the heuristic unchanged for no model scores or a zero sum.
  static HealthScoreTable blendSignals(const HealthScoreTable& heuristic, const HealthScoreTable& model);

 private:
  std::unique_ptr<ImageClassifier> classifier_;
};

}  // namespace hub::ai
