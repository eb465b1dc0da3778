/*
 * Checks the typed quantity and amount of a sale and builds the body of a sales record, either for
 * a sale or for a free note. The sale builder runs both checks itself before it writes anything,
 * so a form can use the same functions for its messages and get the same verdict. The note builder
 * takes no typed numbers and checks nothing.
 */
#include "features/feed_records/data/sales_record_values.h"

#include <stdexcept>

#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "features/farm_records/data/record_field_values.h"
#include "platform/intl/date_format.h"
#include "platform/json/number_text.h"

namespace hub::feed_records {

using nlohmann::json;

std::optional<std::string> saleQuantityError(const std::string& text) {
  if (trim(text).empty()) return farm_records::kFieldRequired;
  const auto quantity = platform::parseNumber(text);
  // Zero passes; only negative or unreadable quantities are refused.
  if (!quantity || *quantity < 0) return farm_records::kInvalidNumber;
  return std::nullopt;
}

std::optional<std::string> saleAmountError(const std::string& text) {
  if (trim(text).empty()) return std::nullopt;
  if (DecimalAmount::tooLarge(text)) return std::string(kAmountTooLargeMessage);
  const auto amount = DecimalAmount::parse(text);
  if (!amount || amount->sign() < 0) return kInvalidAmount;
  return std::nullopt;
}

json saleRecordBody(std::int64_t farmId, const platform::DateTime& today, const SaleEntry& sale) {
  // Both checks come first because the quantity is dereferenced below without another test: a text
  // that passed is parsed again unchanged and yields a value.
  if (auto error = saleQuantityError(sale.quantity)) throw std::invalid_argument(*error + ": " + sale.quantity);
  if (auto error = saleAmountError(sale.amount)) throw std::invalid_argument(*error + ": " + sale.amount);
  json body = json::object();
  body["farm_id"] = farmId;
  body["sale_date"] = platform::formatDate(today, "yyyy-MM-dd");
  body["product_name"] = trim(sale.product);
  body["quantity"] = *platform::parseNumber(sale.quantity);
  body["unit"] = trim(sale.unit);
  if (!sale.amount.empty()) {
    auto amount = DecimalAmount::parse(sale.amount);
    // An amount of "" leaves the key out, "  " passes the check but does not parse and sends null,
    // and "1500" sends the parsed amount.
    body["amount_mwk"] = amount ? amount->toJson() : json(nullptr);  // only blanks typed
  }
  if (!sale.buyer.empty()) body["buyer_name"] = trim(sale.buyer);
  if (!sale.notes.empty()) body["notes"] = trim(sale.notes);
  return body;
}

json otherRecordBody(std::int64_t farmId, const platform::DateTime& today, const std::string& notes) {
  json body = json::object();
  body["farm_id"] = farmId;
  body["sale_date"] = platform::formatDate(today, "yyyy-MM-dd");
  body["product_name"] = "Other";
  // Fixed values fill the fields a sale would have, so a note fits the same record.
  body["quantity"] = 1;
  body["unit"] = "note";
  body["notes"] = trim(notes);
  return body;
}

}  // namespace hub::feed_records
