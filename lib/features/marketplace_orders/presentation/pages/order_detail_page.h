#pragma once
// "/marketplace/orders/:id": one marketplace order and what the viewer may do
// with it. The seller moves it through its statuses, sets a delivery fee,
// records the payment received off the platform and files the buyer as a
// client, a prospect or an invoice; the buyer sees what is due, cancels,
// rates a delivered order and reorders it; an administrator overrides the
// status.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/component.h"

namespace hub::marketplace_orders {

// The statuses a seller may set from `status` (compared in lower case), and
// an administrator's: pending to delivered in order, less the current one.
std::vector<std::string> sellerTransitions(std::string_view status);
std::vector<std::string> adminTransitions(std::string_view status);

class OrderDetailPage final : public engine::StatefulComponent {
 public:
  explicit OrderDetailPage(std::int64_t orderId) : orderId(orderId) {}
  std::int64_t orderId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace_orders
