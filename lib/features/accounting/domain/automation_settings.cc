/*
 * Fills an AutomationSettings from JSON, the flags through flagOr with a default for each key, and
 * the recognition mode only when a value is stored.
 */
#include "features/accounting/domain/automation_settings.h"

#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::accounting {

AutomationSettings AutomationSettings::fromJson(const nlohmann::json& settings) {
  AutomationSettings s;
  s.autoPostOnSettlement = platform::flagOr(settings, kAutoPostOnSettlementKey, false);
  s.accrualOnDelivered = platform::flagOr(settings, kAccrualOnDeliveredKey, false);
  s.showCollectionOnCustomerInvoice = platform::flagOr(settings, kShowCollectionOnInvoiceKey, true);
  // A stored 5 becomes the text "5", which equals neither kRecognizeOnPayment nor
  // kRecognizeOnDelivery.
  if (const auto* stored = platform::member(settings, kRevenueRecognitionKey); stored && !stored->is_null())
    s.revenueRecognition = stored->is_string() ? stored->get<std::string>() : stored->dump();
  return s;
}

}  // namespace hub::accounting
