#pragma once
// "/marketplace/seller/priority-listings": the seller's running boosts and
// active products, each of which can be boosted, or its boost extended.

#include "engine/ui/component.h"

namespace hub::seller_tools {

class PriorityListingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
