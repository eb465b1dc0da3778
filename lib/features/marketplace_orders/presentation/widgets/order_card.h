#pragma once
// One order of the orders list, and the status colour and icon rule that the
// order detail shares.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/ui.h"
#include "features/marketplace_orders/data/order_summary.h"

namespace hub::marketplace_orders {

// By the status compared in lower case; grey with a receipt for any other.
engine::Color orderStatusColor(std::string_view status);
std::string orderStatusIcon(std::string_view status);

// An ISO 8601 moment in local time in `pattern`, none when missing or
// unreadable.
std::optional<std::string> orderLocalTime(const std::optional<std::string>& moment, std::string_view pattern);
// The tile's texts: the moment it was made in local time ("Dec 14, 2026
// 3:04 PM"), none when missing or unreadable; the payment chip ("Not
// recorded paid" for pending, none when empty); the total as sent and " MWK".
std::optional<std::string> orderCardDate(const OrderSummary& order);
std::optional<std::string> orderPaymentChip(const OrderSummary& order);
std::string orderCardTotal(const OrderSummary& order);

engine::Node orderCard(engine::BuildContext& context, const OrderSummary& order, engine::Callback onTap);

}  // namespace hub::marketplace_orders
