#pragma once
// The seller's fulfilment settings record, read and written whole: how buyers
// pay the seller (shown to them at checkout and on their orders), a delivery
// fee or pickup note, instructions for buyers and the pickup time windows.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::accounting {
class AccountingService;
}

namespace hub::seller_tools {

inline constexpr const char* kDefaultPaymentMethodsText = "Cash, Mobile money";

// One pickup time window: its texts as the page shows them ("" when not a
// text), and the record as received, which the save sends back unchanged
// (keys this client does not know included).
struct PickupWindow {
  std::string label, start, end;
  nlohmann::json sent;
  static PickupWindow fromJson(nlohmann::json window);
};

struct SellerFulfillmentSettings {
  std::string paymentMethodsText = kDefaultPaymentMethodsText;
  std::string deliveryFeeText;
  std::string instructions;
  // In the seller's order.
  std::vector<PickupWindow> pickupWindows;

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
std::optional<PickupWindow> newPickupWindow(const std::string& label, const std::string& start, const std::string& end);

// The record as the back end holds it, and written whole.
engine::Task<SellerFulfillmentSettings> loadFulfillmentSettings(std::shared_ptr<accounting::AccountingService> service);
engine::Task<void> saveFulfillmentSettings(std::shared_ptr<accounting::AccountingService> service,
                                           SellerFulfillmentSettings settings);

}  // namespace hub::seller_tools
