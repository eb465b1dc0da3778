#pragma once
// AdminMarketService: the console's requests about listings and orders: the
// paged lists (filtered by status), a listing's approval, rejection and
// deletion, an order's settlement and one order with its actions log. The
// status override is the marketplace's own (MarketplaceOrdersService).
// Paths carry integer ids only (marketplace::paths).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/network/api_client.h"
#include "features/admin/data/admin_market_records.h"
#include "platform/state/provider.h"

namespace hub::admin {

template <typename Row>
struct AdminPagedAnswer {
  std::vector<Row> rows;
  std::int64_t total = 0;
};

// A settlement: the method and reference are trimmed, and sent only when not empty.
struct AdminSettlement {
  std::string paymentStatus;
  std::string method;
  std::string reference;
  nlohmann::json toJson() const;
};

class AdminMarketService {
 public:
  explicit AdminMarketService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<AdminPagedAnswer<AdminProduct>> getProducts(std::optional<std::string> status, int page);
  engine::Task<void> approveProduct(std::int64_t id);
  engine::Task<void> rejectProduct(std::int64_t id, std::string reason);
  engine::Task<void> deleteProduct(std::int64_t id);

  engine::Task<AdminPagedAnswer<AdminOrder>> getOrders(std::optional<std::string> status, int page);
  engine::Task<void> settleOrder(std::int64_t id, AdminSettlement settlement);
  // The order and its actions, asked together; either failing fails both.
  engine::Task<AdminOrderPage> getOrderPage(std::int64_t id);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminMarketService> createAdminMarketService(platform::Ref ref);

inline const auto adminMarketServiceProvider =
    platform::Provider<std::shared_ptr<AdminMarketService>>(createAdminMarketService, "adminMarketServiceProvider");

}  // namespace hub::admin
