/*
 * Runs the photo half of a triage in steps a caller takes in order. Pixel statistics are read from
 * a file, turned into visual signals, blended with the model scores and passed to the triage
 * engine for a first result. That result's signal table then drives the choice of questions, and
 * the same table goes back in with the answers for the final assessment. The class keeps nothing
 * between calls, so the caller carries the table from one step to the next.
 */
#include "core/ai/engines/health_vision_engine.h"

#include "core/ai/engines/health_image_classifier.h"

namespace hub::ai {

// Parameters are taken by value because they live in the coroutine frame and so outlast the
// suspension while the photo is read.
engine::Task<HealthVisionResult> HealthVisionEngine::analyzeFile(std::string path, HealthScanType scanType,
                                                                 HealthLogContext logContext,
                                                                 HealthScoreTable modelScores,
                                                                 bool usedImageModel) const {
  auto reading = HealthImageFeatures::fromFile(std::move(path));
  const HealthImageFeatures features = co_await reading;
  co_return analyzeFeatures(features, scanType, logContext, modelScores, usedImageModel);
}

HealthVisionResult HealthVisionEngine::analyzeFeatures(const HealthImageFeatures& features, HealthScanType scanType,
                                                       const HealthLogContext& logContext,
                                                       const HealthScoreTable& modelScores, bool usedImageModel) const {
  // Blending comes before ranking, so the top predictions and the triage both work from one table.
  const HealthScoreTable signals =
      HealthTfliteRunner::blendSignals(extractor_.extract(features, scanType), modelScores);
  return triage_.visionResultFromSignals(logContext, extractor_.topPredictions(signals), scanType, usedImageModel,
                                         signals);
}

std::vector<const HealthTriageQuestion*> HealthVisionEngine::followUpQuestions(const HealthVisionResult& result) const {
  return HealthTriageQuestionnaire::questionsForSession(triage_.scoreConditions(result.visualSignals),
                                                        result.visualSignals);
}

HealthAssessmentResult HealthVisionEngine::finalizeAssessment(const HealthAnswers& answers,
                                                              const HealthLogContext& logContext,
                                                              HealthScanType scanType, bool usedImageModel,
                                                              const HealthScoreTable& visualSignals) const {
  return triage_.assess(logContext, scanType, usedImageModel, visualSignals, answers);
}

}  // namespace hub::ai
