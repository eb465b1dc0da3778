#pragma once
// CreateFarmHealthMetricPage ("/farms/:id/health/new"): the form that adds
// one dated health metric to a farm, online only; it closes once saved.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class CreateFarmHealthMetricPage final : public engine::StatefulComponent {
 public:
  explicit CreateFarmHealthMetricPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
