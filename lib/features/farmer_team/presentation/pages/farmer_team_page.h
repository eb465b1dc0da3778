#pragma once
// FarmerTeamPage: a farmer's employees, adding one (creating the account),
// editing job title and permissions, and removing one.

#include "engine/ui/component.h"

namespace hub::farmer_team {

class FarmerTeamPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farmer_team
