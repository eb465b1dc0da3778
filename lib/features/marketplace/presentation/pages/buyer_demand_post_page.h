#pragma once
// "/marketplace/demand": a buyer tells farmers what they want to buy; the
// post becomes an entry of the demand board.

#include "engine/ui/component.h"

namespace hub::marketplace {

class BuyerDemandPostPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
