#pragma once
// MarketplaceOrdersService: the buyer's and seller's order requests under
// "/orders/" and the marketplace configuration read at checkout. One request
// per call; every failure, including an answer of the wrong shape
// (AnswerFormatError), reaches the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/marketplace_orders/data/marketplace_config.h"
#include "features/marketplace_orders/data/order_record.h"
#include "features/marketplace_orders/data/order_summary.h"
#include "platform/state/provider.h"

namespace hub::marketplace_orders {

class MarketplaceOrdersService {
 public:
  explicit MarketplaceOrdersService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/marketplace/config".
  engine::Task<MarketplaceConfig> getMarketplaceConfig();
  // POST "/orders/" with one seller's order, once (core/offline/create_once.h):
  // the order the answer names, or the buyer's order found after a lost
  // answer. `checking` is called when that lookup starts.
  engine::Task<OrderSummary> createOrderOnce(OrderDraft draft, std::function<void()> checking);
  // GET "/orders/" with `status` and `role` when given (not empty): the
  // answer's `items` (absent or null: none). An `items` that is not a list
  // of objects fails.
  engine::Task<std::vector<nlohmann::json>> listOrders(std::optional<std::string> status,
                                                       std::optional<std::string> role);
  // GET "/orders/<id>": the order object.
  engine::Task<nlohmann::json> getOrder(std::int64_t orderId);
  // PUT "/orders/<id>/status?new_status=…" (no body): the seller's, the
  // buyer's cancel and an administrator's cancel.
  engine::Task<void> updateStatus(std::int64_t orderId, std::string newStatus);
  // POST "/admin/orders/<id>/override" {new_status}: an administrator's move.
  engine::Task<void> overrideStatus(std::int64_t orderId, std::string newStatus);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<MarketplaceOrdersService> createMarketplaceOrdersService(platform::Ref ref);

inline const auto marketplaceOrdersServiceProvider = platform::Provider<std::shared_ptr<MarketplaceOrdersService>>(
    createMarketplaceOrdersService, "marketplaceOrdersServiceProvider");

}  // namespace hub::marketplace_orders
