#pragma once
// The summary of one kind of a farm's detailed records over a window: every
// record on file is loaded and those whose primary date falls in the window
// are kept here, on the device.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/farm_analytics/data/daily_records_insights.h"

namespace hub::farm_analytics {

enum class ExtendedFarmRecordsKind { incubator, birdBatch, healthTreatment, breeding };

// "ExtendedFarmRecordsKind.birdBatch".
std::string toString(ExtendedFarmRecordsKind kind);

struct ExtendedKindInfo {
  const char* title;
  const char* collection;  // under the farm: "bird-batches"
  const char* dateKey;     // the record's primary date
  const char* emptyHint;
};
const ExtendedKindInfo& extendedKindInfo(ExtendedFarmRecordsKind kind);

struct ExtendedStatCard {
  std::string label, value, icon;
  std::optional<std::string> caption;
};

struct ExtendedRecordsSummary {
  int onFile = 0, inWindow = 0;
  std::vector<ExtendedStatCard> cards;  // empty: no record in the window
  std::optional<std::string> chipsTitle;
  std::vector<std::pair<std::string, std::int64_t>> chips;  // in the order first met
};

// The records whose primary date lies from the window's first day to its
// last, both included, in the order received. A record without the date is
// never in; a date text that is no date throws std::invalid_argument.
std::vector<nlohmann::json> recordsInWindow(ExtendedFarmRecordsKind kind, const DayWindow& window,
                                            const std::vector<nlohmann::json>& records);

ExtendedRecordsSummary summarizeExtendedRecords(ExtendedFarmRecordsKind kind, const DayWindow& window,
                                                const std::vector<nlohmann::json>& records);

// "Showing records whose primary date falls in the last 90 days (Apr 2, 2023 –
// Jun 30, 2023). 3 in window · 5 total on file (all pages loaded)."
std::string extendedBannerText(const DayWindow& window, int days, int onFile, int inWindow);

}  // namespace hub::farm_analytics
