#pragma once
// AiPackSettingsPage: every model pack with install and remove, and a memory
// hint on a device low on memory.

#include "engine/ui/ui.h"

namespace hub::ai {

class AiPackSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
