#pragma once
// What the cart page and the checkout show before the saved cart has been
// read: the load under way, or its failure with Retry; never "Your cart is
// empty" for a cart the server may still hold.

#include <optional>

#include "engine/ui/component.h"

namespace hub::marketplace {
class CartNotifier;
}

namespace hub::marketplace_orders {

// The body to show while `cart` has not loaded; none once it has.
std::optional<engine::Node> cartNotLoadedBody(marketplace::CartNotifier& cart);

}  // namespace hub::marketplace_orders
