#pragma once
// FeedLot: one feed lot of a farm as the lot pages and the feed usage form
// show it, read from the answer once by the rules of feed_lot_fields.h; and
// FeedLotAnalytics, the figures of its usage period.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/calendar_date.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/data/feed_lot_metrics.h"

namespace hub::feed_records {

struct FeedLot {
  std::optional<std::int64_t> id;
  std::optional<std::string> feedName;  // "feed_name" as text
  std::string name;                     // feedLotName
  std::string pickerLabel;              // the name, or "Lot #<id>"
  std::optional<std::string> feedType;  // the lot's type, when it has a non-empty one
  bool wholeFarm = false;               // "scope" is "whole_farm"
  bool groupScope = false;              // "scope" is "groups"
  std::vector<std::int64_t> groupIds;   // feedLotGroupIds
  std::optional<std::string> notes;
  std::string listSubtitle;             // feedLotListSubtitle
  std::string summaryLine;              // feedLotSummaryLine
  std::optional<std::string> dateLine;  // feedLotDateLine
  // What the edit dialog starts from, but the start day (today without one).
  FeedLotChange edit;
  std::optional<engine::CalendarDate> startDay;

  static FeedLot fromJson(const nlohmann::json& lot);
  // The edit dialog's start: the stored values, the usage start or `today`.
  FeedLotChange changeFrom(engine::CalendarDate today) const;
};

struct FeedLotAnalytics {
  std::vector<FeedLotMetric> metrics;  // feedLotMetrics
  std::optional<double> remainingKg;   // remainingKgOf

  static FeedLotAnalytics fromJson(const nlohmann::json& analytics);
};

}  // namespace hub::feed_records
