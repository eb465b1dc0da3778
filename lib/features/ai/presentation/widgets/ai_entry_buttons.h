#pragma once
// The entry buttons of the phone-only AI tools that record forms carry: the
// health scan (treatment form), receipt reading (feed-lot form, expenses) and
// voice logging (daily farm log). On this desktop each press only says that
// the feature needs a phone; the form holding the button is left as it is.

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::ai {

// Outlined "Health scan (offline)".
class HealthScanButton final : public engine::StatefulComponent {
 public:
  explicit HealthScanButton(std::int64_t farmId) : farmId(farmId) {}
  // The farm of the form; the desktop button does not use it.
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// Outlined "Scan receipt (offline OCR)".
class ReceiptScanButton final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// Microphone icon button "Voice log (offline)", for a title bar.
class VoiceLogMicButton final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
