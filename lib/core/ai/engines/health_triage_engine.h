#pragma once
// HealthTriageEngine: scores every condition of the registry from a photo's
// visual signals, the farm's log signals and the farmer's answers, ranks
// them, decides whether follow-up questions are needed and builds the
// preliminary and the final results. Pure functions, no state.

#include <string>
#include <vector>

#include "core/ai/engines/health_log_signals.h"
#include "core/ai/engines/health_visual_signals.h"
#include "core/ai/health_assessment_result.h"
#include "core/ai/health_score_table.h"

namespace hub::ai {

// The state right after the photo, before any answers.
struct HealthVisionResult {
  HealthScanType scanType = HealthScanType::droppings;
  std::vector<HealthVisionPrediction> predictions;
  HealthVisionFinding finding;
  bool usedImageModel = false;
  HealthScoreTable visualSignals;
  bool needsFollowUp = false;
  // Empty unless needsFollowUp.
  std::vector<std::string> followUpQuestionIds;
};

class HealthTriageEngine {
 public:
  // Condition id → score; photo and log scores lie in 0..1, answers may raise one to 1.5.
  HealthScoreTable scoreConditions(const HealthScoreTable& visualSignals, const HealthAnswers& answers = {},
                                   const HealthLogContext* logContext = nullptr) const;
  // Highest first, equal scores in table order; never empty.
  std::vector<HealthConditionCandidate> rank(const HealthScoreTable& scores) const;
  double toConfidence(bool hasAnswers, double score) const;
  bool needsFollowUp(const HealthScoreTable& scores, const HealthScoreTable& visualSignals) const;
  std::vector<std::string> followUpQuestionIds(const HealthScoreTable& scores,
                                               const HealthScoreTable& visualSignals) const;
  HealthAssessmentResult assess(const HealthLogContext& logContext, HealthScanType scanType, bool usedImageModel,
                                const HealthScoreTable& visualSignals, const HealthAnswers& answers = {}) const;
  HealthVisionResult visionResultFromSignals(const HealthLogContext& logContext,
                                             std::vector<HealthVisionPrediction> predictions, HealthScanType scanType,
                                             bool usedImageModel, const HealthScoreTable& visualSignals) const;
};

}  // namespace hub::ai
