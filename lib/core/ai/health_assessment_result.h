#pragma once
// HealthAssessmentResult: the outcome of one on-device poultry health triage:
// the finding, the next ranked candidates and what informed it.

#include <map>
#include <string>
#include <vector>

#include "core/ai/health_scan_type.h"

namespace hub::ai {

struct HealthCondition {
  std::string id;
  std::string label;
  double score = 0;
};

struct HealthAssessmentResult {
  static constexpr const char* kNotice =
      "On-device triage only — not a laboratory diagnosis. Confirm with a vet or extension officer before treating.";

  HealthScanType scanType = HealthScanType::droppings;
  std::string conditionId;
  std::string conditionTitle;
  // Between 0 and 1.
  double confidence = 0;
  // At most three, in rank order.
  std::vector<HealthCondition> alternates;
  bool usedImageModel = false;
  bool usedFarmLogs = false;
  std::map<std::string, std::string> answers;

  // True when follow-up answers were given.
  bool usedFollowUpQuestions() const { return !answers.empty(); }
};

}  // namespace hub::ai
