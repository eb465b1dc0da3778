/*
 * Turns what the booking form holds into the JSON body for a create or an update. Typed texts are
 * trimmed, and blank optional ones become null; the quantity and amount are parsed and written as
 * reals. A number that does not parse throws, so the form should ask numberFieldError() about its
 * number fields first.
 */
#include "features/booking/data/booking_body.h"

#include <stdexcept>

#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "features/booking/data/booking_time.h"
#include "platform/json/number_text.h"

namespace hub::booking {

using Ordered = nlohmann::ordered_json;

namespace {

Ordered bodyTextOrNull(const std::string& text) {
  std::string trimmed = trim(text);
  if (trimmed.empty()) return nullptr;
  return trimmed;
}

Ordered quantityValue(const std::string& text) {
  const std::string trimmed = trim(text);
  if (trimmed.empty()) return nullptr;
  const auto number = platform::parseNumber(trimmed);
  if (!number) throw std::invalid_argument("The quantity is not a number");
  return Ordered(*number);  // a real, so 2 goes as 2.0
}

// The amount is read exactly; the server takes it as a real.
Ordered amountValue(const std::string& text) {
  const std::string trimmed = trim(text);
  if (trimmed.empty()) return nullptr;
  const auto amount = DecimalAmount::parse(trimmed);
  if (!amount) throw std::invalid_argument("The amount is not a number");
  return Ordered(amount->toDouble());
}

}  // namespace

std::optional<std::string> numberFieldError(const std::string& text) {
  const std::string trimmed = trim(text);
  // Blank is accepted because the body sends it as null.
  if (trimmed.empty() || platform::parseNumber(trimmed)) return std::nullopt;
  return std::string(kEnterANumber);
}

nlohmann::ordered_json bookingBody(const BookingDraft& draft) {
  // The ordered JSON type keeps keys as they were inserted, so the order of these assignments is
  // the order in the body.
  Ordered body = Ordered::object();
  body["client_id"] = draft.clientId;
  // Without a farm the key still goes, as an explicit null, so the body has the same keys for each
  // draft.
  body["farm_id"] = draft.farmId ? Ordered(*draft.farmId) : Ordered(nullptr);
  body["title"] = trim(draft.title);
  body["booking_type"] = bodyTextOrNull(draft.bookingType);
  body["scheduled_at"] = encodeBookingTime(draft.scheduledAt);
  body["quantity"] = quantityValue(draft.quantity);
  body["quantity_unit"] = bodyTextOrNull(draft.quantityUnit);
  body["notes"] = bodyTextOrNull(draft.notes);
  body["status"] = draft.status;
  body["priority"] = draft.priority;
  body["payment_status"] = draft.paymentStatus;
  body["total_amount"] = amountValue(draft.totalAmount);
  const std::string currency = trim(draft.currency);
  body["currency"] = currency.empty() ? "MWK" : currency;
  return body;
}

}  // namespace hub::booking
