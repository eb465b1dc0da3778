#pragma once
// OfflineFarmInsightsPage: the insights the device draws from one farm's
// cached daily logs, offline.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::ai {

class OfflineFarmInsightsPage final : public engine::StatefulComponent {
 public:
  explicit OfflineFarmInsightsPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
