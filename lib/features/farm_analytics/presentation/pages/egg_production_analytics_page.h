#pragma once
// How much one farm produced over the last 7, 30 or 90 days and whether
// production is slipping, from every daily log of the window.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_analytics {

class EggProductionAnalyticsPage final : public engine::StatefulComponent {
 public:
  explicit EggProductionAnalyticsPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_analytics
