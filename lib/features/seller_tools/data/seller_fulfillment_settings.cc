#include "features/seller_tools/data/seller_fulfillment_settings.h"

#include <stdexcept>

#include "core/utils/text.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

namespace {

std::string textOr(const nlohmann::json& answer, const char* key, std::string fallback) {
  const auto* value = platform::member(answer, key);
  return value && !value->is_null() ? platform::textAsReceived(*value) : fallback;
}

nlohmann::json textOrNull(const std::string& text) {
  const std::string trimmed = trim(text);
  return trimmed.empty() ? nlohmann::json(nullptr) : nlohmann::json(trimmed);
}

}  // namespace

SellerFulfillmentSettings SellerFulfillmentSettings::fromJson(const nlohmann::json& answer) {
  SellerFulfillmentSettings s;
  s.paymentMethodsText = textOr(answer, "payment_methods_text", kDefaultPaymentMethodsText);
  s.deliveryFeeText = textOr(answer, "delivery_fee_text", "");
  s.instructions = textOr(answer, "instructions", "");
  if (const auto* windows = platform::member(answer, "pickup_windows"); windows && windows->is_array()) {
    for (const auto& window : *windows) {
      if (!window.is_object()) throw std::invalid_argument("A pickup window is not a record");
      s.pickupWindows.push_back(window);
    }
  }
  return s;
}

nlohmann::json SellerFulfillmentSettings::toJson() const {
  return {{"payment_methods_text", trim(paymentMethodsText)},
          {"delivery_fee_text", textOrNull(deliveryFeeText)},
          {"instructions", textOrNull(instructions)},
          {"pickup_windows", pickupWindows}};
}

std::optional<nlohmann::json> newPickupWindow(const std::string& label, const std::string& start,
                                              const std::string& end) {
  if (label.empty()) return std::nullopt;
  return nlohmann::json{{"label", trim(label)}, {"start", trim(start)}, {"end", trim(end)}};
}

}  // namespace hub::seller_tools
