#pragma once
// HealthVisionEngine: the photo half of the triage chained together: pixel
// statistics, visual signals (blended with image-model scores when there are
// any) and the triage engine.

#include <string>
#include <vector>

#include "core/ai/engines/health_image_features.h"
#include "core/ai/engines/health_log_signals.h"
#include "core/ai/engines/health_triage_engine.h"
#include "core/ai/engines/health_triage_questionnaire.h"
#include "core/ai/engines/health_visual_signals.h"
#include "engine/async/task.h"

namespace hub::ai {

class HealthVisionEngine {
 public:
  engine::Task<HealthVisionResult> analyzeFile(std::string path, HealthScanType scanType, HealthLogContext logContext,
                                               HealthScoreTable modelScores, bool usedImageModel) const;
  HealthVisionResult analyzeFeatures(const HealthImageFeatures& features, HealthScanType scanType,
                                     const HealthLogContext& logContext, const HealthScoreTable& modelScores,
                                     bool usedImageModel) const;
  // Chosen from the photo's scores alone (no answers, no farm logs).
  std::vector<const HealthTriageQuestion*> followUpQuestions(const HealthVisionResult& result) const;
  HealthAssessmentResult finalizeAssessment(const HealthAnswers& answers, const HealthLogContext& logContext,
                                            HealthScanType scanType, bool usedImageModel,
                                            const HealthScoreTable& visualSignals) const;

 private:
  HealthVisualSignalExtractor extractor_;
  HealthTriageEngine triage_;
};

}  // namespace hub::ai
