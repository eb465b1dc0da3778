#pragma once
// The feed usage record: what the entry form sends and what the usage table
// adds up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "features/feed_records/data/feed_usage_row.h"

#include "platform/intl/date_time.h"

namespace hub::feed_records {

struct FeedUsageEntry {
  std::int64_t farmId = 0;
  platform::DateTime day;  // local midnight of the day of use
  std::string feedType;
  std::string brand, batchIdentifier;  // as typed
  double quantityKg = 0;
  std::string costPerUnit;           // as typed
  std::string feedingMethod, notes;  // as typed
  std::optional<std::int64_t> batchId, groupId, feedLotId;
};

// Texts as typed and null when empty; the cost 0 when empty or unreadable;
// the three ids only when chosen.
nlohmann::json feedUsageRecordBody(const FeedUsageEntry& entry);

// "Must be positive" / "Required" for the quantity; "Invalid cost" for a cost
// that is not a number or is below 0 (an empty cost is 0).
std::optional<std::string> feedQuantityError(const std::string& text);
std::optional<std::string> feedCostError(const std::string& text);

// "quantity_used" and the rows' costs summed over `records`; a missing value
// counts as 0 (feedUsageTotalsOf of the records read as rows).
FeedUsageTotals feedUsageTotals(const std::vector<nlohmann::json>& records);
// "quantity_used" × "cost_per_unit" of one record, rounded to cents (a cost
// that is no number, or beyond the range, counts as 0).
DecimalAmount feedUsageCost(const nlohmann::json& record);

}  // namespace hub::feed_records
