#pragma once
// The market page's "Products" tab: every seller's listings, 20 a page, by
// status, each opened, edited, approved, rejected or deleted from its menu.
// The list itself is opened by the market page.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminMarketProductsTab final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
