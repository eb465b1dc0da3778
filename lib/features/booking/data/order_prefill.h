#pragma once
// What the client form starts with when a client is made from a marketplace
// order: the buyer's name (the order context's "crm_prompt.buyer_name", else
// "Buyer #<buyer_id>"), the order's shipping phone and address, and the notes
// "From order <order number>" (the id without a number).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::marketplace_orders {
class MarketplaceOrdersService;
}
namespace hub::engagement {
class EngagementService;
}

namespace hub::booking {

struct OrderPrefill {
  std::string name;
  std::string phone;
  std::string address;
  std::string notes;
};

OrderPrefill orderPrefill(std::int64_t orderId, const nlohmann::json& order, const nlohmann::json& context);

// Reads the order (its failure is thrown) and its context (which only names
// the buyer: its failure is no failure).
engine::Task<OrderPrefill> readOrderPrefill(std::shared_ptr<marketplace_orders::MarketplaceOrdersService> orders,
                                            std::shared_ptr<engagement::EngagementService> engagement,
                                            std::int64_t orderId);

}  // namespace hub::booking
