#pragma once
// The on-device services that need a phone: the farm copilot's local language
// model, receipt text recognition and voice logging. This desktop build
// carries no model for them, so they hold nothing and do no work; the pages
// that use them tell the user that the feature needs a phone.

#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "platform/state/provider.h"

namespace hub::ai {

inline constexpr const char* kReceiptOcrUnsupported = "Receipt OCR requires Android or iOS";
inline constexpr const char* kVoiceLogUnsupported = "Voice logging is available on mobile devices";
inline constexpr const char* kHealthScanUnsupported = "Health scan requires Android or iOS";

class FarmCopilotService {
 public:
  // Nothing to load on this desktop.
  engine::Task<void> warmUp();
  // Forgets the page it served.
  engine::Task<void> releasePage();

 private:
  // The page the model session belongs to; a phone build sets it.
  std::optional<std::string> pageHandle_;
};

class ReceiptOcrService {};
class VoiceToLogService {};

inline const auto farmCopilotServiceProvider = platform::Provider<std::shared_ptr<FarmCopilotService>>(
    [](platform::Ref) { return std::make_shared<FarmCopilotService>(); }, "farmCopilotServiceProvider");
inline const auto receiptOcrServiceProvider = platform::Provider<std::shared_ptr<ReceiptOcrService>>(
    [](platform::Ref) { return std::make_shared<ReceiptOcrService>(); }, "receiptOcrServiceProvider");
inline const auto voiceToLogServiceProvider = platform::Provider<std::shared_ptr<VoiceToLogService>>(
    [](platform::Ref) { return std::make_shared<VoiceToLogService>(); }, "voiceToLogServiceProvider");

}  // namespace hub::ai
