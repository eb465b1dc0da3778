#pragma once
// The market page's "Orders" tab: every order, 20 a page, by status, each
// opened on the console's order page, overridden or settled from its menu.
// The list itself is opened by the market page.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminMarketOrdersTab final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
