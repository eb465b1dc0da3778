#pragma once
// "/market-intelligence/demand": what buyers want to buy, page by page,
// filtered by category, demand level and region; one entry's details in a
// sheet.

#include "engine/ui/component.h"

namespace hub::market_intelligence {

class DemandBoardPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::market_intelligence
