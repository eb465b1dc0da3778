/*
 * Builds the body of a feed usage record from the typed entry, checks the typed quantity and cost,
 * and adds up stored records. The checks return a message or none and are not called by the body
 * builder, so a form has to run them first. The sums go through FeedUsageRow, which keeps one
 * reading of quantity and cost for single records and totals alike.
 */
#include "features/feed_records/data/feed_usage_record_values.h"

#include "core/utils/text.h"
#include "features/farm_records/data/record_field_values.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::feed_records {

using farm_records::optionalTextValue;

using nlohmann::json;

json feedUsageRecordBody(const FeedUsageEntry& e) {
  json body = json::object();
  body["farm_id"] = e.farmId;
  body["feed_date"] = e.day.startOfDay().toIso8601();
  body["feed_type"] = e.feedType;
  body["feed_brand"] = optionalTextValue(e.brand);
  body["batch_identifier"] = optionalTextValue(e.batchIdentifier);
  body["quantity_used"] = e.quantityKg;
  // A cost that does not parse becomes 0 here without any message; feedCostError is what tells the
  // user about it.
  body["cost_per_unit"] = DecimalAmount::parse(trim(e.costPerUnit)).value_or(DecimalAmount()).toJson();
  body["feeding_method"] = optionalTextValue(e.feedingMethod);
  body["notes"] = optionalTextValue(e.notes);
  // An id not chosen leaves its key out, whereas an empty optional text above is sent as null.
  if (e.batchId) body["batch_id"] = *e.batchId;
  if (e.groupId) body["group_id"] = *e.groupId;
  if (e.feedLotId) body["feed_lot_id"] = *e.feedLotId;
  return body;
}

std::optional<std::string> feedQuantityError(const std::string& text) {
  if (text.empty()) return "Required";
  auto kg = platform::parseNumber(text);
  if (!kg || *kg <= 0) return "Must be positive";
  return std::nullopt;
}

std::optional<std::string> feedCostError(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Asked before parsing, so an amount beyond the range gets its own message and not "Invalid
  // cost".
  if (DecimalAmount::tooLarge(text)) return std::string(kAmountTooLargeMessage);
  auto cost = DecimalAmount::parse(text);
  if (!cost || cost->sign() < 0) return "Invalid cost";
  return std::nullopt;
}

DecimalAmount feedUsageCost(const json& record) { return FeedUsageRow::fromJson(record).cost(); }

FeedUsageTotals feedUsageTotals(const std::vector<json>& records) {
  std::vector<FeedUsageRow> rows;
  for (const json& record : records) rows.push_back(FeedUsageRow::fromJson(record));
  return feedUsageTotalsOf(rows);
}

}  // namespace hub::feed_records
