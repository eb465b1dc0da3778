#pragma once
// MarketplacePage: the home shell's Market tab. Farmers and their employees
// get "Browse" and "Seller hub"; everybody else the product list alone.

#include "engine/ui/ui.h"

namespace hub::home {

class MarketplacePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
