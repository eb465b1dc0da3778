#pragma once
// FarmerDashboardPage ("/farms/:id/dashboard", and the first tab of a farm's
// detail screen): the figures the back end computes for one farm, as cards,
// with quick actions and a grid into the farm's records and their analytics.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmerDashboardPage final : public engine::StatefulComponent {
 public:
  explicit FarmerDashboardPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
