#pragma once
// One order as its detail page shows it: the Order record and the texts the
// page writes as sent (a missing or null member shows its fallback), the
// buyer's rating, and the order's context (reorder, CRM prompt, chat room).
// Also the invoice and the prospect the seller makes from an order, read
// down to what the page uses of them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/marketplace_orders/data/order_record.h"

namespace hub::accounting {
class AccountingService;
}
namespace hub::crm {
class CrmService;
}

namespace hub::marketplace_orders {

struct OrderDetails {
  struct Line {
    std::string name;      // "Product" when missing
    std::string quantity;  // "<quantity> <unit> × <unit price>", numbers as sent
    std::string total;     // two decimals; 0.00 when missing
  };

  Order order;
  std::string statusAsSent;  // "" when missing
  std::optional<std::string> createdAt, deliveredAt;
  std::optional<std::string> paymentStatus;  // as sent
  std::vector<Line> lines;                   // the item objects, in order
  std::string totalText;                     // two decimals
  std::string fulfillmentType = "pickup";    // as sent
  std::optional<std::string> pickupLocationLabel, pickupLocationAddress;
  std::optional<std::string> shippingAddress, shippingPhone, notes;
  std::optional<std::string> deliveryFee;  // as sent
  std::optional<std::string> buyerId, sellerId;

  // Throws as Order::fromJson does.
  static OrderDetails fromJson(const nlohmann::json& order);
};

// The buyer's scores as sent.
struct OrderRating {
  std::string quality, delivery, communication;
  static OrderRating fromJson(const nlohmann::json& rating);
};

struct OrderContext {
  bool reorderable = false;                 // `reorder.items` holds an entry
  std::optional<std::string> crmPromptFor;  // a `crm_prompt`: its buyer's name, "buyer" when none
  std::optional<std::int64_t> chatRoomId;   // an integer only
  // Any value; one that is not an object reads as no context.
  static OrderContext fromJson(const nlohmann::json& context);
};

// The accounts-receivable invoice made from the order: its number as sent.
engine::Task<std::string> createInvoiceFromOrder(std::shared_ptr<accounting::AccountingService> accounts,
                                                 std::int64_t orderId);
// The sales prospect made from the order's buyer: its id, when an integer.
engine::Task<std::optional<std::int64_t>> createLeadFromOrder(std::shared_ptr<crm::CrmService> crm,
                                                              std::int64_t orderId);

}  // namespace hub::marketplace_orders
