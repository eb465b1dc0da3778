/*
 * Reads a feed usage record into a row and works out its day text, its cost and the totals of many
 * rows. Reading does not reject a record for a missing field: the gap stays as none or 0, and the
 * later steps fall back on that.
 */
#include "features/feed_records/data/feed_usage_row.h"

#include "features/farm_records/data/record_value.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

FeedUsageRow FeedUsageRow::fromJson(const nlohmann::json& record) {
  // Designated initializers must follow the order of the struct's fields. The quantity is read
  // twice, as text to show and as a number to multiply.
  FeedUsageRow row{.feedDate = platform::stringAt(record, "feed_date"),
                   .feedType = farm_records::RecordValue::at(record, "feed_type").text,
                   .feedBrand = farm_records::RecordValue::at(record, "feed_brand").text,
                   .feedingMethod = farm_records::RecordValue::at(record, "feeding_method").text,
                   .feedLotId = farm_records::RecordValue::at(record, "feed_lot_id").text,
                   .quantityText = farm_records::RecordValue::at(record, "quantity_used").text,
                   .quantityKg = platform::doubleAt(record, "quantity_used").value_or(0)};
  if (const nlohmann::json* cost = platform::member(record, "cost_per_unit")) {
    // Kept apart from the amount: a cost that is present but unreadable gives costGiven true with
    // no costPerUnit, and cost() then counts it as 0.
    row.costGiven = !cost->is_null();
    row.costPerUnit = DecimalAmount::fromJson(*cost);
  }
  return row;
}

std::string FeedUsageRow::dayText() const {
  const auto day = feedDate ? platform::DateTime::parseIso(*feedDate) : std::nullopt;
  return day ? platform::formatDate(*day, "MMM d, yyyy") : feedDate.value_or("");
}

DecimalAmount FeedUsageRow::cost() const { return lineAmount(costPerUnit.value_or(DecimalAmount()), quantityKg); }

FeedUsageTotals feedUsageTotalsOf(const std::vector<FeedUsageRow>& rows) {
  FeedUsageTotals totals;
  for (const FeedUsageRow& row : rows) {
    totals.kilograms += row.quantityKg;
    // Each cost is rounded to cents before it is added: three rows of 0.4 kg at 0.01 add 0.00
    // each, not 0.012 together.
    totals.cost += row.cost();
  }
  return totals;
}

}  // namespace hub::feed_records
