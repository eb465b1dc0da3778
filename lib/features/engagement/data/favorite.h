#pragma once
// One saved farmer or product of GET "/engagement/favorites".

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct Favorite {
  std::optional<std::int64_t> id;  // none: it cannot be removed
  std::optional<std::int64_t> farmerId;
  std::optional<std::string> farmerName;
  std::optional<std::int64_t> productId;
  std::optional<std::string> productName;
  bool hasProductKey = false;  // "product_id" is present, whatever it holds

  static Favorite fromJson(const nlohmann::json& json);

  // A farmer favourite has a farmer name and no "product_id"; every other
  // one shows as a product.
  bool isFarmer() const;
  // "product_name", else "farmer_name", else "Favorite".
  std::string title() const;
  // Where a tap goes: the product's page, else the farmer's storefront; none
  // without an integer id of either.
  std::optional<std::string> destination() const;

  bool operator==(const Favorite&) const = default;
};

}  // namespace hub::engagement
