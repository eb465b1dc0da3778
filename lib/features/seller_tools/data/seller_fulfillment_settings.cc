/*
 * Carries the fulfilment record from the back end to the form and back: loading parses the answer,
 * the page edits the struct, and saving sends all of it as one JSON object. Pickup windows keep
 * their received record beside the texts shown, and that record is what goes back.
 */
#include "features/seller_tools/data/seller_fulfillment_settings.h"

#include <stdexcept>

#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

namespace {

// The fallback stands in only for a missing or null value; an empty text that was sent stays
// empty, so cleared payment methods do not turn back into the default.
std::string textOr(const nlohmann::json& answer, const char* key, std::string fallback) {
  const auto* value = platform::member(answer, key);
  return value && !value->is_null() ? platform::textAsReceived(*value) : fallback;
}

// " 500 " becomes "500", and blanks alone become null.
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
      // Skipping the element instead would lose it at the next save, since the list is written
      // whole.
      if (!window.is_object()) throw std::invalid_argument("A pickup window is not a record");
      s.pickupWindows.push_back(PickupWindow::fromJson(window));
    }
  }
  return s;
}

PickupWindow PickupWindow::fromJson(nlohmann::json window) {
  const auto text = [&](const char* key) { return platform::stringAt(window, key).value_or(""); };
  // The texts must be copied out before the move below, because the lambda reads window by
  // reference.
  PickupWindow w{.label = text("label"), .start = text("start"), .end = text("end")};
  w.sent = std::move(window);
  return w;
}

nlohmann::json SellerFulfillmentSettings::toJson() const {
  nlohmann::json windows = nlohmann::json::array();
  // Only the kept record is written, so a change to label, start or end alone would not reach the
  // back end.
  for (const auto& window : pickupWindows) windows.push_back(window.sent);
  return {{"payment_methods_text", trim(paymentMethodsText)},
          {"delivery_fee_text", textOrNull(deliveryFeeText)},
          {"instructions", textOrNull(instructions)},
          {"pickup_windows", std::move(windows)}};
}

std::optional<PickupWindow> newPickupWindow(const std::string& label, const std::string& start,
                                            const std::string& end) {
  if (label.empty()) return std::nullopt;
  // Going through fromJson fills both the shown texts and the record to send, so a new window is
  // saved just like a received one.
  return PickupWindow::fromJson({{"label", trim(label)}, {"start", trim(start)}, {"end", trim(end)}});
}

engine::Task<SellerFulfillmentSettings> loadFulfillmentSettings(
    std::shared_ptr<accounting::AccountingService> service) {
  auto loading = service->getFulfillmentSettings();
  const auto answer = co_await loading;
  co_return SellerFulfillmentSettings::fromJson(answer);
}

engine::Task<void> saveFulfillmentSettings(std::shared_ptr<accounting::AccountingService> service,
                                           SellerFulfillmentSettings settings) {
  auto saving = service->updateFulfillmentSettings(settings.toJson());
  co_await saving;
}

}  // namespace hub::seller_tools
