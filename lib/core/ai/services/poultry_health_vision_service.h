#pragma once
// PoultryHealthVisionService: the one entry point of the poultry health
// triage. A photo gives a preliminary result, the follow-up answers the final
// assessment, which is saved to the farm's local scan history.
//
// The photo scan runs only on phones: on this desktop `ensureReady` fails,
// so every photo analysis ends there. Everything behind the gate works the
// same on any platform.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/engines/health_image_classifier.h"
#include "core/ai/engines/health_log_signals.h"
#include "core/ai/engines/health_vision_engine.h"
#include "core/offline/health_scan_history_repository.h"
#include "engine/async/task.h"
#include "platform/state/provider.h"

namespace hub::ai {

// The error of an operation this platform does not offer; screens show
// "Unsupported operation: " followed by the message.
struct UnsupportedOperationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PoultryHealthVisionService {
 public:
  static constexpr const char* kDesktopGateMessage = "Health vision scan requires Android or iOS";

  // What differs between platforms (and what tests replace).
  struct Platform {
    // The gate; fails with UnsupportedOperationError where the scan is not offered.
    std::function<engine::Task<void>()> ensureReady;
    // Whether a model pack is installed and its digest verified: a model is
    // only ever loaded from a file known to be the one published.
    std::function<engine::Task<bool>(std::string packId)> packVerified;
    // The classifier of an installed pack; none without one.
    std::function<engine::Task<std::unique_ptr<ImageClassifier>>(std::string packId)> loadClassifier;
  };
  // This desktop's gate and packs.
  static Platform desktop();

  PoultryHealthVisionService() : PoultryHealthVisionService(desktop()) {}
  explicit PoultryHealthVisionService(Platform platform) : platform_(std::move(platform)) {}

  engine::Task<void> ensureReady();
  // Fails with the gate's error, a file error or "Could not decode image"; saves nothing.
  engine::Task<HealthVisionResult> analyzeImage(std::string imagePath, HealthScanType scanType, std::int64_t farmId);
  std::vector<const HealthTriageQuestion*> questionsForResult(const HealthVisionResult& result) const;
  // The final assessment, saved to the farm's scan history first.
  engine::Task<HealthAssessmentResult> finalizeWithAnswers(HealthAnswers answers, std::int64_t farmId,
                                                           std::optional<std::string> imagePath,
                                                           HealthVisionResult result);
  // The farm's 50 newest scans, newest first.
  engine::Task<std::vector<offline::HealthScanHistoryEntry>> scanHistory(std::int64_t farmId) const;

 private:
  Platform platform_;
  HealthVisionEngine engine_;
  HealthLogSignalLoader logs_;
  HealthTfliteRunner runner_;
  offline::HealthScanHistoryRepository history_;
};

// This desktop's service, asking the pack manager whether a pack is installed.
class AIPackManager;
// What `Platform::packVerified` asks of the pack manager where models run.
std::function<engine::Task<bool>(std::string)> verifiedPackQuery(std::shared_ptr<AIPackManager> packs);

std::shared_ptr<PoultryHealthVisionService> createPoultryHealthVisionService(platform::Ref ref);

inline const auto poultryHealthVisionServiceProvider = platform::Provider<std::shared_ptr<PoultryHealthVisionService>>(
    createPoultryHealthVisionService, "poultryHealthVisionServiceProvider");

}  // namespace hub::ai
