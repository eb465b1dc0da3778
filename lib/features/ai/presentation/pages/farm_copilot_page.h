#pragma once
// FarmCopilotPage: the copilot chat of one farm. This desktop runs no language
// model, so every question gets one reply that points to the ask screen.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::ai {

class FarmCopilotPage final : public engine::StatefulComponent {
 public:
  explicit FarmCopilotPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
