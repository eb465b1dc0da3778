#pragma once
// One farm's daily logs of the chosen period ("7", "30" or "90" days) turned
// into totals, day charts, group cards and prompts, against the period
// before it.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_analytics {

class DailyRecordsInsightsPage final : public engine::StatefulComponent {
 public:
  explicit DailyRecordsInsightsPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_analytics
