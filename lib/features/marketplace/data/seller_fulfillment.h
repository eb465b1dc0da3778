#pragma once
// What a buyer learns of a seller's fulfilment
// ("/marketplace/sellers/<id>/fulfillment").

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::marketplace {

struct SellerFulfillment {
  std::optional<std::string> paymentMethodsText;  // the seller's accepted methods, as sent

  static SellerFulfillment fromJson(const nlohmann::json& answer);
};

}  // namespace hub::marketplace
