#pragma once
// HealthVisualSignalExtractor: the nine pixel statistics of a photo turned
// into a normalised score per visual pattern, with one fixed logistic formula
// per pattern chosen by the kind of photo.

#include <string>
#include <string_view>
#include <vector>

#include "core/ai/engines/health_image_features.h"
#include "core/ai/health_scan_type.h"
#include "core/ai/health_score_table.h"

namespace hub::ai {

struct HealthVisionPrediction {
  std::string key;
  std::string label;
  double score = 0;
};

// The display label of a visual signal key; "Unclear image" for any other.
std::string healthVisualSignalLabel(std::string_view key);
// Whether `key` is one of the labelled visual signals ("unclear_image" is not).
bool isLabelledHealthVisualSignal(std::string_view key);

class HealthVisualSignalExtractor {
 public:
  // The scan type's keys in formula order (with "unclear_image" appended for
  // a photo too weak in every pattern), summing to 1.
  HealthScoreTable extract(const HealthImageFeatures& features, HealthScanType scanType) const;
  // Up to three, strongest first; equal scores keep table order.
  std::vector<HealthVisionPrediction> topPredictions(const HealthScoreTable& signals) const;
};

}  // namespace hub::ai
