#pragma once
// AdminMarketIntelligencePage: the two market boards the service shows its
// users, prices and demand, one tab each; entries are added and deleted
// here, never edited. A tab's list is made afresh whenever it is shown.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminMarketIntelligencePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
