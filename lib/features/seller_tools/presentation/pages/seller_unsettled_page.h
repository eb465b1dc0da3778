#pragma once
// "/marketplace/seller/unsettled": the seller's fulfilled orders that have no
// payment recorded yet, each opening its order or the settlement sheet.

#include "engine/ui/component.h"

namespace hub::seller_tools {

class SellerUnsettledPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
