#pragma once
// PriceOffer: one price offer as the offers list shows it (either side of
// it), and the bodies that make or change one. A missing or null member reads
// as nothing shown; prices stay exact.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::marketplace {

struct PriceOffer {
  std::optional<std::int64_t> id;  // none: the offer takes no answer
  std::string status;              // as sent; "" when missing
  std::optional<std::int64_t> productId;
  std::string productIdText;  // as sent; "" when missing
  std::optional<std::string> productName;
  std::optional<std::string> quantityText;  // as sent; none when missing or null
  std::optional<DecimalAmount> offeredPrice;
  std::optional<std::string> offeredPriceText;  // as sent; none when missing or null
  std::optional<DecimalAmount> counterPrice;    // none when missing, null or no number
  bool counterSent = false;                     // a counter price, even one that is no number
  std::optional<std::string> message;
  std::optional<std::string> sellerName, buyerName;
  std::optional<std::int64_t> orderId;

  // Throws platform::JsonFieldError when `offer` is not an object.
  static PriceOffer fromJson(const nlohmann::json& offer);
};

// "#,##0.##" of a price ("1,234.5", "1,500"); "?" for none.
std::string offerPriceText(const std::optional<DecimalAmount>& price);

// A new offer: `product_id` and `offered_price_per_unit` null when not
// given, `message` only when given.
struct OfferDraft {
  std::optional<std::int64_t> productId;
  std::optional<DecimalAmount> pricePerUnit;
  double quantity = 1;
  std::optional<std::string> message;
  nlohmann::json toJson() const;
};

// The buyer's change of a pending offer: an empty message clears it (null).
struct OfferChanges {
  DecimalAmount pricePerUnit;
  double quantity = 1;
  std::string message;
  nlohmann::json toJson() const;
};

}  // namespace hub::marketplace
