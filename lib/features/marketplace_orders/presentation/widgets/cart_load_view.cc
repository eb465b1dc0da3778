/*
 * Picks the body shown in place of the cart until it has loaded: an error with Retry, or a
 * spinner.
 */
#include "features/marketplace_orders/presentation/widgets/cart_load_view.h"

#include "features/marketplace/data/providers/cart_provider.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"

namespace hub::marketplace_orders {

std::optional<engine::Node> cartNotLoadedBody(marketplace::CartNotifier& cart) {
  if (cart.loaded()) return std::nullopt;
  // Retry holds the cart by reference, so the notifier must outlive the returned node.
  if (const auto& failure = cart.loadFailure())
    return engine::make<widgets::ErrorDisplayWidget>(
        widgets::ErrorDisplayWidgetProps{.message = *failure, .onRetry = [&cart] { cart.ensureLoaded(); }});
  return engine::make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading your cart…"});
}

}  // namespace hub::marketplace_orders
