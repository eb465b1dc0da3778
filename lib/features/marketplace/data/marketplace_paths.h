#pragma once
// The back end's paths of listings, orders, offers and the seller's requests,
// built in one place from integer ids: no text taken from an answer or typed
// by a user ever becomes part of a request path or a route. A text id (a
// route segment, a typed id) is read once with `parseId` and refused when it
// is not an integer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hub::marketplace::paths {

// The integer a text id holds (blanks around it tolerated), or none: "12" and
// " 12 " give 12; "12.5", "12a", "1e3", "" and "../x" give none.
std::optional<std::int64_t> parseId(std::string_view text);
// parseId, or std::invalid_argument naming `what`.
std::int64_t requireId(std::string_view text, std::string_view what);

inline std::string id(std::int64_t value) { return std::to_string(value); }

// "/marketplace/products", "/marketplace/products/<id>" and one of its
// sub-paths ("duplicate", "images", …).
inline std::string products() { return "/marketplace/products"; }
inline std::string product(std::int64_t productId) { return products() + "/" + id(productId); }
inline std::string productChild(std::int64_t productId, std::string_view child) {
  return product(productId) + "/" + std::string(child);
}
inline std::string adminProducts() { return "/admin/products"; }
inline std::string adminProduct(std::int64_t productId) { return "/admin/products/" + id(productId); }
// "/admin/products/<id>/approve", "…/reject".
inline std::string adminProductChild(std::int64_t productId, std::string_view child) {
  return adminProduct(productId) + "/" + std::string(child);
}

// "/orders/" (the list and the create keep the trailing slash), "/orders/<id>"
// and one of its sub-paths ("status", "delivery-fee", "settlement").
inline std::string orders() { return "/orders/"; }
inline std::string order(std::int64_t orderId) { return orders() + id(orderId); }
inline std::string orderChild(std::int64_t orderId, std::string_view child) {
  return order(orderId) + "/" + std::string(child);
}
inline std::string adminOrders() { return "/admin/orders"; }
inline std::string adminOrder(std::int64_t orderId) { return adminOrders() + "/" + id(orderId); }
// "/admin/orders/<id>/actions", "…/settlement".
inline std::string adminOrderChild(std::int64_t orderId, std::string_view child) {
  return adminOrder(orderId) + "/" + std::string(child);
}
inline std::string adminOrderOverride(std::int64_t orderId) { return adminOrderChild(orderId, "override"); }

// "/marketplace/offers", "/marketplace/offers/<id>" and its actions.
inline std::string offers() { return "/marketplace/offers"; }
inline std::string offer(std::int64_t offerId) { return offers() + "/" + id(offerId); }
inline std::string offerChild(std::int64_t offerId, std::string_view child) {
  return offer(offerId) + "/" + std::string(child);
}

// The signed-in seller's requests under "/marketplace/seller/".
inline std::string seller(std::string_view child) { return "/marketplace/seller/" + std::string(child); }
inline std::string sellerPickupLocation(std::int64_t locationId) {
  return seller("pickup-locations") + "/" + id(locationId);
}
// "/marketplace/seller/products/<id>/boost".
inline std::string sellerProductBoost(std::int64_t productId) { return seller("products/") + id(productId) + "/boost"; }
// A seller's public fulfilment settings.
inline std::string sellerFulfillment(std::int64_t sellerId) {
  return "/marketplace/sellers/" + id(sellerId) + "/fulfillment";
}

// The app's own routes to a listing and an order.
inline std::string productRoute(std::int64_t productId) { return "/marketplace/products/" + id(productId); }
inline std::string productRoute(std::int64_t productId, std::string_view page) {
  return productRoute(productId) + "/" + std::string(page);  // "edit", "images", "sell-assist"
}
inline std::string orderRoute(std::int64_t orderId) { return "/marketplace/orders/" + id(orderId); }
// A seller's storefront: the listings of one farmer.
inline std::string storefrontRoute(std::int64_t sellerId) { return "/storefront/" + id(sellerId); }

}  // namespace hub::marketplace::paths
