/*
 * Builds the three entry buttons for tools that this desktop does not support. Each state draws
 * one button whose press shows an error snack bar with that tool's own text. No scan, recording or
 * navigation is started, and no state changes, so the buttons need no setState.
 */
#include "features/ai/presentation/widgets/ai_entry_buttons.h"

#include "core/ai/services/platform_ai_services.h"
#include "core/ai/services/poultry_health_vision_service.h"
#include "core/theme/app_theme.h"
#include "platform/state/ui/consumer.h"

namespace hub::ai {

using namespace engine;

namespace {

// The farm id of the widget is not read here, as the message is the same for every farm.
class HealthScanButtonState final : public platform::ConsumerState<HealthScanButton> {
 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    return OutlinedButton(
        {.onPressed = [this] { theme::AppTheme::showErrorSnackBar(context(), kHealthScanUnsupported); },
         .label = "Health scan (offline)",
         .icon = "biotech"});
  }
};

class ReceiptScanButtonState final : public platform::ConsumerState<ReceiptScanButton> {
 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    return OutlinedButton({.onPressed =
                               [this] {
                                 // The service is read from its provider on a press, not while
                                 // building, and the value is dropped; the message follows
                                 // regardless of what it is.
                                 ref().read(receiptOcrServiceProvider);
                                 theme::AppTheme::showErrorSnackBar(context(), kReceiptOcrUnsupported);
                               },
                           .label = "Scan receipt (offline OCR)",
                           .icon = "document_scanner"});
  }
};

class VoiceLogMicButtonState final : public platform::ConsumerState<VoiceLogMicButton> {
 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    // The icon has no visible label, so the tooltip carries the button's name.
    return IconButton({.onPressed =
                           [this] {
                             ref().read(voiceToLogServiceProvider);
                             theme::AppTheme::showErrorSnackBar(context(), kVoiceLogUnsupported);
                           },
                       .icon = "mic",
                       .tooltip = "Voice log (offline)"});
  }
};

}  // namespace

std::unique_ptr<StateBase> HealthScanButton::createState() const { return std::make_unique<HealthScanButtonState>(); }
std::unique_ptr<StateBase> ReceiptScanButton::createState() const { return std::make_unique<ReceiptScanButtonState>(); }
std::unique_ptr<StateBase> VoiceLogMicButton::createState() const { return std::make_unique<VoiceLogMicButtonState>(); }

}  // namespace hub::ai
