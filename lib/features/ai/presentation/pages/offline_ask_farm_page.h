#pragma once
// OfflineAskFarmPage: the question screen of one farm: a typed question answered
// from its newest cached logs, offline.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::ai {

class OfflineAskFarmPage final : public engine::StatefulComponent {
 public:
  explicit OfflineAskFarmPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
