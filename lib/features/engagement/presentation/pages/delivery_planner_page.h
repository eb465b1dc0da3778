#pragma once
// "/engagement/delivery-planner": the weekday the user's deliveries usually
// arrive on.

#include "engine/ui/component.h"

namespace hub::engagement {

class DeliveryPlannerPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
