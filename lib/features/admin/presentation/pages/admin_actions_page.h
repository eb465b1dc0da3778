#pragma once
// AdminActionsPage: the log of what administrators did, filtered by
// category, 30 entries a page, the next page loaded once when the list's
// progress row comes into view.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminActionsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
