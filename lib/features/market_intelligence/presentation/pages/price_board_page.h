#pragma once
// "/market-intelligence/prices": reference prices of produce, page by page,
// filtered by category and region, with the average price of the page;
// administrators add entries.

#include "engine/ui/component.h"

namespace hub::market_intelligence {

class PriceBoardPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::market_intelligence
