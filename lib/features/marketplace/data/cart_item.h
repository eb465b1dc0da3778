#pragma once
// CartItem: one line of the buyer's cart, one per product. Immutable: a new
// quantity makes a new line (`copyWith`).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::marketplace {

struct CartItem {
  std::int64_t productId = 0;
  std::string productName;
  std::optional<std::string> imageUrl;  // as the product record gives it, not yet resolved
  DecimalAmount pricePerUnit;
  std::string unit;
  double quantity = 0;
  std::int64_t sellerId = 0;
  std::string sellerName;
  double minOrderQuantity = 1;

  CartItem copyWith(double newQuantity) const;
  // The line's amount as its row shows it and the server stores it; seller
  // subtotals and the order total add these, so the shown rows add up.
  DecimalAmount lineAmount() const;

  // A saved line: integer `product_id` and `seller_id`, text `product_name`,
  // `unit` and `seller_name`, `image_url` text or null, numbers for the
  // price and the quantity, `min_order_quantity` a number or null or missing
  // (1). Throws platform::JsonFieldError naming the first key that breaks
  // these rules.
  static CartItem fromJson(const nlohmann::json& json);
  // The nine keys in order; `image_url` null when there is none, the ids
  // integers and the other numbers reals.
  nlohmann::ordered_json toJson() const;

  bool operator==(const CartItem&) const = default;
};

}  // namespace hub::marketplace
