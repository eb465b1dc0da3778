#pragma once
// FarmerReputationPage ("/farms/reputation"): the farmer's reputation as a
// seller, as the back end computes it. It asks when it opens and on retry,
// not on every rebuild.

#include "engine/ui/ui.h"

namespace hub::farms {

class FarmerReputationPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
