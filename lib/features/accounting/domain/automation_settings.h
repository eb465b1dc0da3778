#pragma once
// AutomationSettings: the four switches of the accounting settings object that
// decide how settlements and sales post to the books and whether customer
// invoices show the collection status. Each key is read with the rule of its
// absent value; the page changes them one key at a time.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::accounting {

inline constexpr const char* kAutoPostOnSettlementKey = "auto_post_on_settlement";
inline constexpr const char* kAccrualOnDeliveredKey = "accrual_on_delivered";
inline constexpr const char* kRevenueRecognitionKey = "revenue_recognition";
inline constexpr const char* kShowCollectionOnInvoiceKey = "show_collection_on_customer_invoice";
inline constexpr const char* kRecognizeOnPayment = "on_payment";
inline constexpr const char* kRecognizeOnDelivery = "on_delivery";

struct AutomationSettings {
  bool autoPostOnSettlement = false;  // on only when exactly true
  bool accrualOnDelivered = false;    // on only when exactly true
  // "on_payment" when absent or null; any other stored value is kept as it
  // came (text, or the JSON of a non-text) so that nothing is selected for
  // it and nothing overwrites it until the user picks.
  std::string revenueRecognition = kRecognizeOnPayment;
  bool showCollectionOnCustomerInvoice = true;  // off only when exactly false

  // Anything but an object reads as empty.
  static AutomationSettings fromJson(const nlohmann::json& settings);
  bool operator==(const AutomationSettings&) const = default;
};

}  // namespace hub::accounting
