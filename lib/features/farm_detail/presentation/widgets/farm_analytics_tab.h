#pragma once
// FarmAnalyticsTab: the "Analytics" tab of a farm's detail screen: links to
// the farm's analytics screens and the offline AI tools, the 90-day egg and
// feed summaries, the health score, eggs of the last 7 days as bars computed
// on the device, and four counters. It loads once per showing.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmAnalyticsTab final : public engine::StatefulComponent {
 public:
  explicit FarmAnalyticsTab(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
