#pragma once
// OfflineForecastPage: the 14-day egg projection of one farm from its cached
// logs, offline.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::ai {

class OfflineForecastPage final : public engine::StatefulComponent {
 public:
  explicit OfflineForecastPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
