/*
 * Runs a health check in two steps that share the farm's logs: a photo goes through the gate, the
 * optional image model and the engine to a preliminary result, then the user's answers and that
 * result become an assessment that is stored. Platform differences come in as three functions, so
 * the flow itself does not branch on the platform. The image classifier stays in the runner
 * between scans and is brought in line with the pack's state at the start of each analysis.
 */
#include "core/ai/services/poultry_health_vision_service.h"

#include "core/ai/packs/ai_pack_manager.h"
#include "core/ai/services/health_vision_pack.h"

namespace hub::ai {

PoultryHealthVisionService::Platform PoultryHealthVisionService::desktop() {
  return {.ensureReady = []() -> engine::Task<void> {
            throw UnsupportedOperationError(kDesktopGateMessage);
            // Unreachable, but it makes the lambda a coroutine, so the error is raised inside the
            // task and not by a plain call.
            co_return;
          },
          .packVerified = healthVisionPackInstalled,
          .loadClassifier = loadHealthImageClassifier};
}

std::function<engine::Task<bool>(std::string)> verifiedPackQuery(std::shared_ptr<AIPackManager> packs) {
  // The lambda owns a share of the manager, which therefore lives as long as the service holding
  // this query.
  return [packs = std::move(packs)](std::string packId) { return packs->isVerified(std::move(packId)); };
}

std::shared_ptr<PoultryHealthVisionService> createPoultryHealthVisionService(platform::Ref ref) {
  auto platform = PoultryHealthVisionService::desktop();
  platform.packVerified = verifiedPackQuery(ref.read(aiPackManagerProvider));
  return std::make_shared<PoultryHealthVisionService>(std::move(platform));
}

engine::Task<void> PoultryHealthVisionService::ensureReady() {
  auto gate = platform_.ensureReady();
  co_await gate;
}

engine::Task<HealthVisionResult> PoultryHealthVisionService::analyzeImage(std::string imagePath,
                                                                          HealthScanType scanType,
                                                                          std::int64_t farmId) {
  // The gate comes first, so an unsupported platform fails before logs are read or a model is
  // loaded.
  auto gate = ensureReady();
  co_await gate;
  auto loading = logs_.loadForFarm(farmId);
  HealthLogContext logContext = co_await loading;
  // The classifier follows the pack: loaded once it is installed and
  // verified, dropped when it is removed.
  const std::string packId = kEnhancedHealthVisionPackId;
  auto asking = platform_.packVerified(packId);
  if (co_await asking) {
    if (!runner_.hasClassifier()) {
      auto classifier = platform_.loadClassifier(packId);
      runner_.setClassifier(co_await classifier);
    }
  } else {
    runner_.setClassifier(nullptr);
  }
  HealthScoreTable modelScores;
  if (runner_.hasClassifier()) {
    auto classifying = runner_.classifyFile(imagePath);
    modelScores = co_await classifying;
  }
  // Must be worked out before the scores are moved into the engine. A loaded classifier that gave
  // no scores does not count as used.
  const bool usedImageModel = runner_.hasClassifier() && !modelScores.empty();
  auto analysing = engine_.analyzeFile(std::move(imagePath), scanType, std::move(logContext), std::move(modelScores),
                                       usedImageModel);
  co_return co_await analysing;
}

std::vector<const HealthTriageQuestion*> PoultryHealthVisionService::questionsForResult(
    const HealthVisionResult& result) const {
  return engine_.followUpQuestions(result);
}

engine::Task<HealthAssessmentResult> PoultryHealthVisionService::finalizeWithAnswers(
    HealthAnswers answers, std::int64_t farmId, std::optional<std::string> imagePath, HealthVisionResult result) {
  // The logs are read again here, so entries added since the photo was analysed count in the final
  // assessment.
  auto loading = logs_.loadForFarm(farmId);
  const HealthLogContext logContext = co_await loading;
  HealthAssessmentResult assessment =
      engine_.finalizeAssessment(answers, logContext, result.scanType, result.usedImageModel, result.visualSignals);
  auto saving = history_.saveAssessment(farmId, std::move(imagePath), assessment);
  // Awaited before returning: if saving throws, the caller gets the error and no assessment.
  co_await saving;
  co_return assessment;
}

engine::Task<std::vector<offline::HealthScanHistoryEntry>> PoultryHealthVisionService::scanHistory(
    std::int64_t farmId) const {
  auto reading = history_.listForFarm(farmId);
  co_return co_await reading;
}

}  // namespace hub::ai
