#pragma once
// "/engagement/savings": what the user spent this month and what shopping
// from local farmers saved them.

#include "engine/ui/component.h"

namespace hub::engagement {

class SavingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
