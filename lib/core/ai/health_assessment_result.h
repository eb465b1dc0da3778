#pragma once
// HealthAssessmentResult: the outcome of one on-device poultry health triage:
// the finding, the next ranked candidates and what informed it; with the
// finding and candidate records it is made of.

#include <string>
#include <utility>
#include <vector>

#include "core/ai/health_scan_type.h"
#include "core/ai/health_score_table.h"

namespace hub::ai {

// In this order.
enum class HealthFindingSeverity { low, moderate, high, uncertain };

// The condition the triage settled on.
struct HealthVisionFinding {
  std::string conditionId;
  std::string title;
  std::string explanation;
  std::vector<std::string> actions;
  // After the confidence adjustment of the registry.
  HealthFindingSeverity severity = HealthFindingSeverity::uncertain;
  // Between 0 and 1.
  double confidence = 0;
};

// One entry of a ranked list.
struct HealthConditionCandidate {
  std::string id;
  // The condition's title, or the id when the registry has no such condition.
  std::string label;
  double score = 0;

  bool operator==(const HealthConditionCandidate&) const = default;
};

// Follow-up answers, question id → answer value, in the order answered.
using HealthAnswers = std::vector<std::pair<std::string, std::string>>;
// A question answered again keeps its place and takes the newer value.
inline void setAnswer(HealthAnswers& answers, const std::string& questionId, std::string value) {
  for (auto& [id, v] : answers)
    if (id == questionId) {
      v = std::move(value);
      return;
    }
  answers.emplace_back(questionId, std::move(value));
}

struct HealthAssessmentResult {
  static constexpr const char* kNotice =
      "On-device triage only — not a laboratory diagnosis. Confirm with a vet or extension officer before treating.";

  HealthScanType scanType = HealthScanType::droppings;
  HealthVisionFinding finding;
  // At most three, in rank order.
  std::vector<HealthConditionCandidate> alternates;
  // Image-model scores took part in the visual signals (stored as "used_tflite").
  bool usedImageModel = false;
  bool usedFarmLogs = false;
  HealthAnswers answers;
  // The visual signal table the triage used.
  HealthScoreTable visualSignals;

  // True when follow-up answers were given.
  bool usedFollowUpQuestions() const { return !answers.empty(); }
};

}  // namespace hub::ai
