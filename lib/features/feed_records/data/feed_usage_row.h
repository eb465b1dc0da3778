#pragma once
// FeedUsageRow: one feed usage record as the usage table shows and adds it
// up. The cost per unit stays an exact amount.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::feed_records {

struct FeedUsageRow {
  std::optional<std::string> feedDate;  // "feed_date" as received
  std::optional<std::string> feedType, feedBrand, feedingMethod;
  std::optional<std::string> feedLotId;      // as received
  std::optional<std::string> quantityText;   // "quantity_used" as received
  double quantityKg = 0;                     // 0 when missing or unreadable
  bool costGiven = false;                    // "cost_per_unit" is there and not null
  std::optional<DecimalAmount> costPerUnit;  // none when missing, unreadable or beyond the range

  // Lenient: a row shows whatever it has.
  static FeedUsageRow fromJson(const nlohmann::json& record);

  // "MMM d, yyyy" of the day; the text as received when it is no date.
  std::string dayText() const;
  // "quantity_used" × "cost_per_unit", rounded to cents (no cost counts as 0).
  DecimalAmount cost() const;

  bool operator==(const FeedUsageRow&) const = default;
};

struct FeedUsageTotals {
  double kilograms = 0;
  DecimalAmount cost;
};
// The rows' kilograms and costs summed.
FeedUsageTotals feedUsageTotalsOf(const std::vector<FeedUsageRow>& rows);

}  // namespace hub::feed_records
