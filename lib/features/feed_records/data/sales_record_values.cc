#include "features/feed_records/data/sales_record_values.h"

#include "core/utils/text.h"
#include "platform/intl/date_format.h"
#include "platform/json/number_text.h"

namespace hub::feed_records {

using nlohmann::json;

json saleRecordBody(std::int64_t farmId, const platform::DateTime& today, const SaleEntry& sale) {
  json body = json::object();
  body["farm_id"] = farmId;
  body["sale_date"] = platform::formatDate(today, "yyyy-MM-dd");
  body["product_name"] = trim(sale.product);
  body["quantity"] = platform::parseNumber(sale.quantity).value_or(1.0);
  body["unit"] = trim(sale.unit);
  if (!sale.amount.empty()) {
    auto amount = platform::parseNumber(sale.amount);
    body["amount_mwk"] = amount ? json(*amount) : json(nullptr);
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
  body["quantity"] = 1;
  body["unit"] = "note";
  body["notes"] = trim(notes);
  return body;
}

}  // namespace hub::feed_records
