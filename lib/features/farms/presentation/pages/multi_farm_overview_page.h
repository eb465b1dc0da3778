#pragma once
// MultiFarmOverviewPage ("/farms/overview"): logging, tasks and health summed
// over all the farmer's farms, and every farm with its own figures.

#include "engine/ui/ui.h"

namespace hub::farms {

class MultiFarmOverviewPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
