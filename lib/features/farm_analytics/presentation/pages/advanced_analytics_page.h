#pragma once
// The analytics the back end computes for one farm over 30, 90 or 180 days:
// summary figures against the previous period, daily egg and feed totals,
// decision prompts, groups and record counts, with its CSV summary copied to
// the clipboard.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_analytics {

class AdvancedAnalyticsPage final : public engine::StatefulComponent {
 public:
  explicit AdvancedAnalyticsPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_analytics
