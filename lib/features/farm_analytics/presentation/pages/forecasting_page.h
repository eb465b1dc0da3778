#pragma once
// The back end's forecast for one farm over 7, 14 or 30 days: expected,
// optimistic and pessimistic eggs, feed and revenue, the scenario totals and
// the model's inputs.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_analytics {

class ForecastingPage final : public engine::StatefulComponent {
 public:
  explicit ForecastingPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_analytics
