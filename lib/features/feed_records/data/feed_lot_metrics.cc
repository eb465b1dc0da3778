/*
 * Formats a lot's JSON and its usage analytics into the text lines and labelled tiles that pages
 * show. Small helpers read one key each and settle what a missing value looks like, and the tile
 * list is put together from them. Kilograms pass through double, while money stays a DecimalAmount
 * up to its formatting.
 */
#include "features/feed_records/data/feed_lot_metrics.h"

#include "core/utils/decimal_amount.h"
#include "core/utils/format_utils.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using nlohmann::json;

namespace {

// A null counts as missing, the same as an absent key.
bool present(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  return value && !value->is_null();
}

double numberOrZero(const json& record, const char* key) { return platform::doubleAt(record, key).value_or(0); }

std::string count(const json& record, const char* key) {
  // Shown as received, without number parsing; the presence check comes first so that the const
  // lookup never asks for an absent key.
  return present(record, key) ? platform::textAsReceived(record[key]) : "0";
}

std::string kg(const json& record, const char* key, const char* missing = nullptr) {
  // The placeholder is for absent or null values only: one that is present but not numeric still
  // shows as 0. Without a placeholder, a missing value shows as 0 too.
  if (missing && !present(record, key)) return missing;
  return formatKilograms(numberOrZero(record, key));
}

// Exact: an amount that is no number, or beyond the range, shows as 0.
DecimalAmount amountOrZero(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  return (value ? DecimalAmount::fromJson(*value) : std::nullopt).value_or(DecimalAmount());
}

std::string money(const json& record, const char* key, const char* missing = nullptr) {
  // Follows the same placeholder rule as kg, so a missing amount can be told apart from a real
  // zero.
  if (missing && !present(record, key)) return missing;
  return formatMwkAmount(amountOrZero(record, key));
}

}  // namespace

// At most two decimals, with trailing zeros dropped: 12.50 gives "12.5" and 12 gives "12". A small
// figure such as 0.004 rounds to "0".
std::string formatKilograms(double value) { return platform::formatNumber(value, "#0.##"); }

std::string feedLotSummaryLine(const json& lot) {
  std::string line = platform::stringAt(lot, "feed_type").value_or("") + " · " + feedLotScopeLabel(lot) + " · " +
                     formatKilograms(numberOrZero(lot, "total_quantity_kg")) + " kg total";
  // The purchase part is left out without a cost, but a stored zero is still shown.
  if (present(lot, "total_purchase_cost_mwk"))
    line += " · " + formatMwkAmount(amountOrZero(lot, "total_purchase_cost_mwk")) + " purchase";
  return line;
}

std::optional<std::string> feedLotDateLine(const json& lot) {
  auto start = feedLotTimestamp(lot, "usage_start");
  // The line hangs on the start: an end without a readable start is not shown.
  if (!start) return std::nullopt;
  std::string line = "Started " + formatUtcCalendarDate(*start);
  if (auto end = feedLotTimestamp(lot, "usage_end")) line += " · End " + formatUtcCalendarDate(*end);
  return line;
}

std::vector<FeedLotMetric> feedLotMetrics(const json& a) {
  // The order here is the order of the returned tiles. Counts and plain totals fall back to zero,
  // while ratios and purchase figures mostly use a dash, since a zero there would read as a real
  // result.
  std::vector<FeedLotMetric> tiles = {
      {"Cumulative eggs", count(a, "eggs_collected_in_overlap")},
      {"Lot kg / egg (slot)", present(a, "kg_total_lot_per_egg") ? kg(a, "kg_total_lot_per_egg") + " kg" : "—"},
      {"Purchase / egg (full lot)", money(a, "purchase_mwk_per_egg_full_lot", "—")},
      {"Mortality", count(a, "mortality_in_overlap")},
      {"Consumed (kg)", kg(a, "consumed_kg")},
      {"Remaining (kg)", kg(a, "remaining_kg")},
      {"Feed entries", count(a, "feed_record_count")},
      {"Avg kg / day", kg(a, "avg_kg_per_calendar_day")},
      {"Kg / egg (logged usage)", kg(a, "kg_feed_per_egg", "—")},
      {"Feed cost/egg (usage)", money(a, "cost_per_egg", "—")},
      {"Egg revenue (overlap)", money(a, "egg_revenue_in_overlap_mwk")},
      {"Purchase allocated", money(a, "purchase_cost_allocated_mwk", "—")},
      {"Purchase/egg (by kg used)", money(a, "purchase_cost_per_egg_mwk", "—")},
      {"Margin (rev − purchase)", money(a, "margin_vs_purchase_mwk", "—")},
  };
  // The baseline tiles come as a pair and depend on the sum alone, giving 16 tiles instead of 14;
  // with a sum but no ratio, the second shows a dash.
  if (present(a, "baseline_units_sum")) {
    tiles.push_back({"Baseline units (sum)", count(a, "baseline_units_sum")});
    tiles.push_back({"Kg / baseline unit", kg(a, "kg_per_baseline_unit", "—")});
  }
  return tiles;
}

}  // namespace hub::feed_records
