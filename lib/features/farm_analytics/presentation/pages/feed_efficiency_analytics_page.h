#pragma once
// One farm's feed against its eggs over the last 7, 30 or 90 days: from its
// feed lots when it has any in the window, else from its feed usage records
// and the daily logs' feed.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_analytics {

class FeedEfficiencyAnalyticsPage final : public engine::StatefulComponent {
 public:
  explicit FeedEfficiencyAnalyticsPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_analytics
