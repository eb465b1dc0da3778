#pragma once
// "/marketplace/seller/priority-listings": the seller's running boosts and
// active products, each of which can be boosted, or its boost extended.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"

namespace hub::seller_tools {

class PriorityListingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// "Daily spin reward · until Dec 14, 2026 3:05 PM": how the boost was
// granted and when it ends (local time; an end that is no ISO date-time as
// sent).
std::string activeBoostSubtitle(const nlohmann::json& boost);

}  // namespace hub::seller_tools
