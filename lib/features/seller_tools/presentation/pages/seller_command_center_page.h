#pragma once
// "/marketplace/seller" and the home Market tab's "Seller hub": the seller's
// summary and the way into every seller tool. Embedded, it has no app bar.

#include "engine/ui/component.h"

namespace hub::seller_tools {

class SellerCommandCenterPage final : public engine::StatefulComponent {
 public:
  explicit SellerCommandCenterPage(bool embedded = false) : embedded(embedded) {}
  bool embedded;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
