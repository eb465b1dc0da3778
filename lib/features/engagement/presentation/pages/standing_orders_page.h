#pragma once
// "/engagement/standing-orders": the user's recurring orders, as the farmer
// they are placed with or as the customer who placed them; one is paused or
// cancelled in its sheet, a new one made in the create sheet.

#include "engine/ui/component.h"

namespace hub::engagement {

class StandingOrdersPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
