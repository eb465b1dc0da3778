#pragma once
// VetContributionStatsCard: how a veterinarian's labelled photos fared.

#include "engine/ui/component.h"
#include "features/vet/data/vet_records.h"

namespace hub::vet {

class VetContributionStatsCard final : public engine::StatelessComponent {
 public:
  explicit VetContributionStatsCard(VetContributionCounts counts) : counts(counts) {}
  VetContributionCounts counts;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::vet
