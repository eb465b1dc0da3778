#pragma once
// FarmPublicView: the read-only screen of a farm for people who do not
// manage it: an "About this farm" card, and links to the owner's storefront
// and public profile when the farm names its owner.

#include <optional>

#include "engine/ui/ui.h"
#include "features/farm_detail/data/farm_detail_record.h"

namespace hub::farm_detail {

class FarmPublicView final : public engine::StatelessComponent {
 public:
  explicit FarmPublicView(std::optional<FarmDetailRecord> farm) : farm(std::move(farm)) {}
  std::optional<FarmDetailRecord> farm;  // none: the "Farm not found" state
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::farm_detail
