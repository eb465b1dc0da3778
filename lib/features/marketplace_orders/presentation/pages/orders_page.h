#pragma once
// "/marketplace/orders" and "/orders": the signed-in user's orders by status,
// as buyer, as seller (`role`), or both on two tabs for a selling role.

#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::marketplace_orders {

class OrdersPage final : public engine::StatefulComponent {
 public:
  explicit OrdersPage(std::optional<std::string> role) : role(std::move(role)) {}
  std::optional<std::string> role;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace_orders
