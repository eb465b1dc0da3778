/*
 * Supplies the orders list with its rows: each load asks the orders service for one status and
 * role and turns the JSON objects it returns into summaries, in the same order.
 */
#include "features/marketplace_orders/data/orders_list_provider.h"

#include "features/marketplace_orders/data/marketplace_orders_service.h"

namespace hub::marketplace_orders {

namespace {

// Both arguments are taken by value because the coroutine can outlive the call that starts it; its
// own share keeps the service alive until the answer is in.
engine::Task<platform::ListPage<OrderSummary>> ordersOf(std::shared_ptr<MarketplaceOrdersService> service,
                                                        OrdersQuery query) {
  auto listing = service->listOrders(query.status, query.role);
  const auto orders = co_await listing;
  platform::ListPage<OrderSummary> page;
  for (const auto& order : orders) page.rows.push_back(OrderSummary::fromJson(order));
  co_return page;
}

}  // namespace

platform::ListSource<OrderSummary, OrdersQuery> ordersSource(platform::Ref ref) {
  auto service = ref.watch(marketplaceOrdersServiceProvider);
  platform::ListSource<OrderSummary, OrdersQuery> source;
  source.server = [service](OrdersQuery query, int) { return ordersOf(service, std::move(query)); };
  return source;
}

}  // namespace hub::marketplace_orders
