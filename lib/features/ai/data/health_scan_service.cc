/*
 * Forwards the health scan screens' requests to the vision service and controls which photo paths
 * reach the history. The result of analyzeImage feeds both the follow-up questions and the final
 * assessment. A picked photo has to go through keepPhoto first if it is to be saved with the scan.
 */
#include "features/ai/data/health_scan_service.h"

#include "core/ai/engines/health_visual_signals.h"
#include "core/ai/services/health_scan_photo_store.h"

namespace hub::ai {

std::string HealthScanService::keepPhoto(const std::string& pickedPath) {
  return HealthScanPhotoStore::keep(pickedPath);
}

engine::Task<HealthVisionResult> HealthScanService::analyzeImage(std::string imagePath, HealthScanType scanType,
                                                                 std::int64_t farmId) {
  auto analysing = vision_->analyzeImage(std::move(imagePath), scanType, farmId);
  co_return co_await analysing;
}

std::vector<const HealthTriageQuestion*> HealthScanService::questionsForResult(const HealthVisionResult& result) const {
  return vision_->questionsForResult(result);
}

engine::Task<HealthAssessmentResult> HealthScanService::finalizeWithAnswers(HealthAnswers answers, std::int64_t farmId,
                                                                            std::optional<std::string> imagePath,
                                                                            HealthVisionResult result) {
  // Only photos of the app's own folder go into the history.
  if (imagePath && !HealthScanPhotoStore::contains(*imagePath)) imagePath.reset();
  // A dropped path does not stop the assessment; the answers and the result still go on, just
  // without a photo.
  auto finishing = vision_->finalizeWithAnswers(std::move(answers), farmId, std::move(imagePath), std::move(result));
  co_return co_await finishing;
}

engine::Task<std::vector<offline::HealthScanHistoryEntry>> HealthScanService::scanHistory(std::int64_t farmId) const {
  auto reading = vision_->scanHistory(farmId);
  co_return co_await reading;
}

std::optional<std::string> HealthScanService::storedPhoto(const std::optional<std::string>& imagePath) {
  // The folder check made on saving is repeated on reading, because the file can disappear in
  // between.
  if (!imagePath || !HealthScanPhotoStore::contains(*imagePath)) return std::nullopt;
  return imagePath;
}

// Rethrows the failure so that the catch clauses can sort it by type. The pointer must not be
// null, and the specific clause has to stay ahead of the one for std::exception.
std::string healthScanFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const UnsupportedOperationError& e) {
    return std::string("Unsupported operation: ") + e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Something went wrong";
  }
}

std::optional<std::string> topVisualLabel(const HealthScoreTable& signals) {
  const HealthScoreTable::Entry* top = nullptr;
  // The strict comparison keeps the earlier entry on a tie: scores 0.4, 0.7, 0.7 choose the
  // second.
  for (const auto& entry : signals)
    if (!top || entry.second > top->second) top = &entry;
  // Only the leader is tested. With "unclear_image" at 0.6 and a labelled signal at 0.5 the answer
  // is none, not the runner-up.
  if (!top || !isLabelledHealthVisualSignal(top->first)) return std::nullopt;
  return top->first;
}

}  // namespace hub::ai
