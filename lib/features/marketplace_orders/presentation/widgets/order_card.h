#pragma once
// One order of the orders list, and the status colour and icon rule that the
// order detail and the administrators' orders page share.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::marketplace_orders {

// A member's text: a string as it is, another value as sent, none when
// missing or null.
std::optional<std::string> orderFieldText(const nlohmann::json& record, std::string_view key);

// By the status compared in lower case; grey with a receipt for any other.
engine::Color orderStatusColor(std::string_view status);
std::string orderStatusIcon(std::string_view status);

// The tile's texts: `order_number`, else "Order #" and the id; the moment in
// local time ("Dec 14, 2026 3:04 PM"), none when missing or unreadable; the
// payment chip ("Not recorded paid" for pending, none when empty); the total
// as sent and " MWK".
std::string orderCardTitle(const nlohmann::json& order);
// The moment at `key` in local time in `pattern`, none when missing or
// unreadable.
std::optional<std::string> orderLocalTime(const nlohmann::json& order, std::string_view key, std::string_view pattern);
std::optional<std::string> orderCardDate(const nlohmann::json& order);
std::optional<std::string> orderPaymentChip(const nlohmann::json& order);
std::string orderCardTotal(const nlohmann::json& order);

engine::Node orderCard(engine::BuildContext& context, const nlohmann::json& order, engine::Callback onTap);

}  // namespace hub::marketplace_orders
