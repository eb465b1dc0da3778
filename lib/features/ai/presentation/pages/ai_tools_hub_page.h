#pragma once
// AIToolsHubPage: the entry to the on-device tools. It brings the user's
// farms and the chosen farm's logs into the local store, offers the tools of
// that farm and lists the model packs.

#include <cstdint>
#include <optional>

#include "engine/ui/ui.h"

namespace hub::ai {

class AIToolsHubPage final : public engine::StatefulComponent {
 public:
  explicit AIToolsHubPage(std::optional<std::int64_t> farmId = std::nullopt) : farmId(farmId) {}
  std::optional<std::int64_t> farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
