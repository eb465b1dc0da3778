#pragma once
// HealthScanService: what the health scan screens ask of the on-device
// triage: keep the picked photo in the app's own folder, analyse it, the
// follow-up questions, the final assessment and the farm's scan history.
// Its calls are virtual so that a test can stand in for the photo's result.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/services/poultry_health_vision_service.h"
#include "engine/async/task.h"
#include "platform/state/provider.h"

namespace hub::ai {

class HealthScanService {
 public:
  explicit HealthScanService(std::shared_ptr<PoultryHealthVisionService> vision) : vision_(std::move(vision)) {}
  virtual ~HealthScanService() = default;

  // The copy of the picked file in the scan-photo folder; throws when it cannot be made.
  virtual std::string keepPhoto(const std::string& pickedPath);
  virtual engine::Task<HealthVisionResult> analyzeImage(std::string imagePath, HealthScanType scanType,
                                                        std::int64_t farmId);
  virtual std::vector<const HealthTriageQuestion*> questionsForResult(const HealthVisionResult& result) const;
  virtual engine::Task<HealthAssessmentResult> finalizeWithAnswers(HealthAnswers answers, std::int64_t farmId,
                                                                   std::optional<std::string> imagePath,
                                                                   HealthVisionResult result);
  virtual engine::Task<std::vector<offline::HealthScanHistoryEntry>> scanHistory(std::int64_t farmId) const;
  // The saved scan's photo when it is still in the scan-photo folder; none
  // for a deleted file or a path outside it.
  static std::optional<std::string> storedPhoto(const std::optional<std::string>& imagePath);

 protected:
  std::shared_ptr<PoultryHealthVisionService> vision_;
};

inline const auto healthScanServiceProvider = platform::Provider<std::shared_ptr<HealthScanService>>(
    [](platform::Ref ref) {
      return std::make_shared<HealthScanService>(ref.watch(poultryHealthVisionServiceProvider));
    },
    "healthScanServiceProvider");

// "Unsupported operation: <message>" for what this platform does not
// offer, otherwise the failure's own text.
std::string healthScanFailureText(std::exception_ptr failure);
// The strongest visual signal's key when it is a labelled one; none for an
// empty table or an unlabelled leader ("unclear_image").
std::optional<std::string> topVisualLabel(const HealthScoreTable& signals);

}  // namespace hub::ai
