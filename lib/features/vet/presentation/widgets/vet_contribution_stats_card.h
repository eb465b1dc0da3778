#pragma once
// VetContributionStatsCard: how a veterinarian's labelled photos fared.

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"

namespace hub::vet {

class VetContributionStatsCard final : public engine::StatelessComponent {
 public:
  explicit VetContributionStatsCard(nlohmann::json stats) : stats(std::move(stats)) {}
  nlohmann::json stats;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::vet
