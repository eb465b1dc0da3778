#pragma once
// Product: one marketplace listing as the back end answers it, and the bodies
// that create and change one. Screens keep the decoded object (`raw`) for the
// keys they read with their own fallbacks; the members here are the ones with
// rules of their own. `priceText` and `quantityText` keep the number as sent
// (1500 and 1500.0 stay apart) for the screens that show it so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::marketplace {

namespace product_status {
inline constexpr std::string_view pending = "pending";
inline constexpr std::string_view active = "active";
inline constexpr std::string_view inactive = "inactive";
inline constexpr std::string_view rejected = "rejected";
inline constexpr std::string_view soldOut = "sold_out";
inline constexpr std::string_view draft = "draft";  // kept on this device only
}  // namespace product_status

struct Product {
  std::optional<std::int64_t> id;  // none for a listing kept on this device only
  std::string name;
  std::optional<std::string> description;
  DecimalAmount pricePerUnit;
  std::string priceText;  // as sent; "" when missing
  std::string unit;
  double quantityAvailable = 0;
  std::string quantityText;
  double minOrderQuantity = 1;    // 1 when missing
  std::string status = "active";  // a missing status counts as active
  std::optional<std::int64_t> farmerId;
  std::optional<std::int64_t> farmId;
  std::optional<std::int64_t> categoryId;
  bool organicCertified = false;  // the JSON true only
  bool isFeatured = false;        // the JSON true only
  nlohmann::json raw;

  // Throws platform::JsonFieldError when `json` is not an object, or when
  // `id` is present and not an integer (such a listing can be neither opened
  // nor changed), or when the price is beyond DecimalAmount's range.
  static Product fromJson(const nlohmann::json& json);

  // Active with stock above 0: a buyer may order it.
  bool available() const;
  // The record's status with a missing one read as active.
  static std::string statusOf(const nlohmann::json& record);
  static bool isAvailable(const nlohmann::json& record);
};

// What the listing form holds; `createBody` and `editBody` write it with the
// keys in the back end's order (send them with `orderedJsonBody`).
struct ListingForm {
  std::string name;
  std::string description;  // sent as null when empty
  DecimalAmount pricePerUnit;
  double quantityAvailable = 0;
  std::string unit;
  double minOrderQuantity = 1;
  std::optional<std::int64_t> farmId;
  std::vector<std::int64_t> pickupLocationIds;

  // `farm_id` and `pickup_location_ids` only when chosen.
  nlohmann::ordered_json createBody() const;
  // All eight keys: `farm_id` null and `pickup_location_ids` [] when none.
  nlohmann::ordered_json editBody() const;
};

// The owner's quick actions: a stock adjustment and the deactivation.
nlohmann::json stockBody(double quantityAvailable);
nlohmann::json deactivateBody();

}  // namespace hub::marketplace
