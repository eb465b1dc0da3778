#pragma once
// A health scan behind an opened gate whose photo result the test chooses:
// its visual signals, a follow-up always needed, and the first four of the
// questionnaire's questions. The final assessment and its saving are the
// real ones. `hold` (when set) is awaited before each photo's result.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ai/engines/health_triage_questionnaire.h"
#include "features/ai/data/health_scan_service.h"

namespace hub::ai::testing {

class FourQuestionScan : public HealthScanService {
 public:
  FourQuestionScan(std::shared_ptr<PoultryHealthVisionService> vision, HealthScoreTable signals)
      : HealthScanService(std::move(vision)), signals_(std::move(signals)) {}
  std::vector<std::string> analysed;
  std::function<engine::Task<void>()> hold;

  engine::Task<HealthVisionResult> analyzeImage(std::string imagePath, HealthScanType scanType, std::int64_t) override {
    analysed.push_back(imagePath);
    if (hold) {
      auto holding = hold();
      co_await holding;
    }
    HealthVisionResult result;
    result.scanType = scanType;
    result.visualSignals = signals_;
    result.needsFollowUp = true;
    co_return result;
  }
  std::vector<const HealthTriageQuestion*> questionsForResult(const HealthVisionResult&) const override {
    std::vector<const HealthTriageQuestion*> four;
    for (std::size_t i = 0; i < 4; ++i) four.push_back(&HealthTriageQuestionnaire::all()[i]);
    return four;
  }

  static std::shared_ptr<FourQuestionScan> behindAnOpenedGate(HealthScoreTable signals) {
    return std::make_shared<FourQuestionScan>(
        std::make_shared<PoultryHealthVisionService>(PoultryHealthVisionService::Platform{
            .ensureReady = []() -> engine::Task<void> { co_return; },
            .packVerified = [](std::string) -> engine::Task<bool> { co_return false; },
            .loadClassifier = [](std::string) -> engine::Task<std::unique_ptr<ImageClassifier>> {
              co_return nullptr;
            }}),
        std::move(signals));
  }

 private:
  HealthScoreTable signals_;
};

}  // namespace hub::ai::testing
