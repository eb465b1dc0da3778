/*
 * Places a checkout's orders one after another and publishes the progress and outcome as one state
 * value. place() works through the sellers, takes each placed order's lines out of the cart and
 * stops at the first failure. Signing out invalidates the provider, and the session count raised
 * by build() tells a running placement to stop.
 */
#include "features/marketplace_orders/presentation/providers/checkout_placement_provider.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/session/session_hooks.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"

namespace hub::marketplace_orders {

namespace {

const SessionHookRegistration placementHook{{
    .name = "checkoutPlacement",
    .signedOut =
        [](platform::ProviderContainer& c) {
          if (c.exists(checkoutPlacementProvider)) c.invalidate(checkoutPlacementProvider);
        },
}};

}  // namespace

CheckoutPlacement CheckoutPlacementNotifier::build() {
  // A new build is a new session: a placement of the last one stops at
  // its next order.
  ++sessionCount_;
  return {};
}

engine::Task<void> CheckoutPlacementNotifier::place(std::vector<SellerOrder> orders) {
  if (state().placing || orders.empty()) co_return;
  setState({.placing = true});
  std::optional<std::string> failure;
  std::vector<std::string> placed;
  const auto& user = ref().read(authProvider).user;
  // One order for the user's own products refuses the whole batch before anything is posted.
  for (const auto& o : orders)
    if (user && user->id == o.draft.sellerId) failure = "Exception: You cannot order your own products.";
  if (!failure) {
    auto service = ref().read(marketplaceOrdersServiceProvider);
    const std::uint64_t session = sessionCount_;
    for (const auto& o : orders) {
      if (session != sessionCount_) co_return;
      try {
        auto posting = service->createOrderOnce(o.draft, [this] {
          CheckoutPlacement next = state();
          next.checking = true;
          setState(next);
        });
        const OrderSummary order = co_await posting;
        // Checked again after the wait, so an answer arriving in a new session changes neither its
        // state nor its cart.
        if (session != sessionCount_) co_return;
        // Replaces the whole state, which also clears the checking flag set by the callback above.
        setState({.placing = true});
        placed.push_back(order.orderNumber ? *order.orderNumber
                         : order.id        ? "Order #" + std::to_string(*order.id)
                                           : "the order for " + o.sellerName);
        auto& cart = ref().notifier(marketplace::cartProvider);
        // Removed at once, so after a later seller's failure a retry does not order these lines
        // again.
        for (const auto& line : o.draft.items) cart.removeItem(line.productId);
      } catch (const engine::Cancelled&) {
        throw;
      } catch (...) {
        failure = formatApiError(std::current_exception());
        break;
      }
    }
  }
  if (!failure) {
    ref().notifier(marketplace::cartProvider).clear();
    setState({.placedAll = true});
    co_return;
  }
  // If the second of two orders fails, the text reads like "<failure>. Already placed: Order #7".
  if (!placed.empty()) {
    std::string list;
    for (const auto& p : placed) list += (list.empty() ? "" : ", ") + p;
    *failure += ". Already placed: " + list;
  }
  setState({.failure = failure});
}

}  // namespace hub::marketplace_orders
