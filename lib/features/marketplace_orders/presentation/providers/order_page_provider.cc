/*
 * Gathers what an order's page needs by awaiting one request after another, so a failed order or
 * rating read ends the load before the optional parts are asked for. The context and the payment
 * methods have their own handlers, and their failures leave the page usable.
 */
#include "features/marketplace_orders/presentation/providers/order_page_provider.h"

#include "core/session/auth_provider.h"
#include "features/engagement/data/engagement_service.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"

namespace hub::marketplace_orders {

engine::Task<OrderPage> fetchOrderPage(platform::Ref ref, std::int64_t orderId) {
  auto reading = ref.read(marketplaceOrdersServiceProvider)->getOrder(orderId);
  const auto answer = co_await reading;
  auto engagement = ref.read(engagement::engagementServiceProvider);
  auto rating = engagement->getOrderRating(orderId);
  const auto rated = co_await rating;
  OrderPage page;
  if (rated) page.rating = OrderRating::fromJson(*rated);
  try {
    auto asking = engagement->getOrderContext(orderId);
    const auto context = co_await asking;
    page.context = OrderContext::fromJson(context);
  } catch (const engine::Cancelled&) {
    // Cancellation is passed on; the handler below would otherwise turn it into an empty context
    // and let the load carry on.
    throw;
  } catch (...) {
    page.context = {};
  }
  page.details = OrderDetails::fromJson(answer);
  const Order& order = page.details.order;
  const auto& user = ref.read(authProvider).user;
  // Only the order's own buyer triggers this request; a seller or administrator gets no payment
  // methods.
  if (user && order.buyerId && *order.buyerId == user->id && order.sellerId) {
    try {
      auto asking = ref.read(marketplace::marketplaceSellerServiceProvider)->getSellerFulfillment(*order.sellerId);
      page.paymentMethods = (co_await asking).paymentMethodsText;
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
    }
  }
  co_return page;
}

}  // namespace hub::marketplace_orders
