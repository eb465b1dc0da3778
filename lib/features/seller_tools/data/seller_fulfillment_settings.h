#pragma once
// The seller's fulfilment settings record, read and written whole: how buyers
// pay the seller (shown to them at checkout and on their orders), a delivery
// fee or pickup note, instructions for buyers and the pickup time windows.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::seller_tools {

inline constexpr const char* kDefaultPaymentMethodsText = "Cash, Mobile money";

struct SellerFulfillmentSettings {
  std::string paymentMethodsText = kDefaultPaymentMethodsText;
  std::string deliveryFeeText;
  std::string instructions;
  // Each as received (`label`, `start`, `end`, strings), in the seller's order.
  std::vector<nlohmann::json> pickupWindows;

  // Texts in their text form, absent or null ones at their defaults;
  // `pickup_windows` only when it is an array, whose every element must be
  // an object (std::invalid_argument otherwise).
  static SellerFulfillmentSettings fromJson(const nlohmann::json& answer);
  // Texts trimmed: the payment methods always (also when empty), the fee and
  // the instructions null when empty.
  nlohmann::json toJson() const;
};

// The window "Add pickup window" appends: the three texts trimmed; none while
// the label is empty (a label of blanks is not empty).
std::optional<nlohmann::json> newPickupWindow(const std::string& label, const std::string& start,
                                              const std::string& end);

}  // namespace hub::seller_tools
