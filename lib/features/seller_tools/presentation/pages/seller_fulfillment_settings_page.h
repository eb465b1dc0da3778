#pragma once
// "/marketplace/seller/settings": how buyers pay the seller, the pickup
// locations, the pickup time windows and the delivery note, saved whole.

#include "engine/ui/component.h"

namespace hub::seller_tools {

class SellerFulfillmentSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
