#pragma once
// HealthConditionRegistry: the fixed catalogue of what the on-device triage
// can name: 25 poultry conditions, "normal" (no major concern) and "unclear"
// (a photo that could not be assessed), each with the visual and farm-log
// signals that point to it and what the farmer is told.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ai/health_assessment_result.h"

namespace hub::ai {

struct HealthConditionDefinition {
  std::string id;
  std::string title;
  std::string explanation;
  // Suggested next steps, in display order.
  std::vector<std::string> actions;
  HealthFindingSeverity severity = HealthFindingSeverity::moderate;
  // When this condition wins, follow-up questions are always asked.
  bool alwaysAskFollowUp = false;
  // Visual signal key → weight, in order.
  std::vector<std::pair<std::string, double>> visualWeights;
  // Farm-log signal key → weight, in order; may be empty.
  std::vector<std::pair<std::string, double>> logWeights;
  // A winning score below this asks follow-up questions.
  double threshold = 0.55;

  // Moderate becomes high from 0.7; any severity becomes uncertain below 0.4.
  HealthVisionFinding toFinding(double confidence) const;
};

class HealthConditionRegistry {
 public:
  // All 27, in registry order (the scoring order and the tie-break).
  static const std::vector<HealthConditionDefinition>& all();
  // None for an id the registry lacks.
  static const HealthConditionDefinition* get(std::string_view id);
};

}  // namespace hub::ai
