#include "features/marketplace_orders/data/orders_list_provider.h"

#include "features/marketplace_orders/data/marketplace_orders_service.h"

namespace hub::marketplace_orders {

namespace {

engine::Task<platform::ListPage<nlohmann::json>> ordersOf(std::shared_ptr<MarketplaceOrdersService> service,
                                                          OrdersQuery query) {
  auto listing = service->listOrders(query.status, query.role);
  auto orders = co_await listing;
  co_return platform::ListPage<nlohmann::json>{.rows = std::move(orders)};
}

}  // namespace

platform::ListSource<nlohmann::json, OrdersQuery> ordersSource(platform::Ref ref) {
  auto service = ref.watch(marketplaceOrdersServiceProvider);
  platform::ListSource<nlohmann::json, OrdersQuery> source;
  source.server = [service](OrdersQuery query, int) { return ordersOf(service, std::move(query)); };
  return source;
}

}  // namespace hub::marketplace_orders
