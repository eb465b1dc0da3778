#pragma once
// The seller desk's lists as their pages show them: the inbox's entries and
// the orders not yet recorded as paid. Only an integer id is kept for a
// route; the texts are shown as they are sent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "engine/async/task.h"

namespace hub::marketplace {
class MarketplaceSellerService;
}

namespace hub::seller_tools {

struct SellerInboxEntry {
  bool chat = false;   // `type` "chat"
  bool order = false;  // `type` "order"
  std::optional<std::int64_t> roomId, orderId;
  std::string title, subtitle;  // "" when missing
  static SellerInboxEntry fromJson(const nlohmann::json& entry);
};

struct UnsettledOrder {
  std::optional<std::int64_t> id;
  std::optional<std::string> orderNumber;
  std::string idText, totalText, status;  // as sent; "" when missing
  std::string buyerName = "Buyer";
  std::optional<DecimalAmount> totalAmount;  // JSON numbers only
  DecimalAmount amountPaid;                  // 0 unless a JSON number
  static UnsettledOrder fromJson(const nlohmann::json& order);
};

engine::Task<std::vector<SellerInboxEntry>> sellerInbox(std::shared_ptr<marketplace::MarketplaceSellerService> service);
engine::Task<std::vector<UnsettledOrder>> unsettledOrders(
    std::shared_ptr<marketplace::MarketplaceSellerService> service);

}  // namespace hub::seller_tools
