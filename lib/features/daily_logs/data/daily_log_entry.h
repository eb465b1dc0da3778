#pragma once
// DailyLogEntry: one daily farm log as the list of daily records shows it,
// read from the answer once: its ids, its day and time, its group's label,
// the figures its totals add up and its note.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::daily_logs {

struct DailyLogEntry {
  std::optional<std::int64_t> id;         // the log's id, when it reads as a whole number
  std::optional<std::int64_t> dayEditId;  // a numeric id cut to a whole number: what the day edit names
  // The local calendar day of "log_date" (dailyLogCivilDay); none when it reads as no day.
  std::optional<std::int64_t> civilDay;
  std::string time;        // "h:mm a" of "log_date"; empty without one
  std::string groupLabel;  // dailyLogGroupLabel
  // "eggs_collected" and "mortality_count" cut to whole numbers, "feed_quantity"
  // as it is; an absent or non-numeric value counts 0.
  std::int64_t eggs = 0;
  double feed = 0;
  std::int64_t mortality = 0;
  std::optional<std::string> notes;  // only a text "notes"

  static DailyLogEntry fromJson(const nlohmann::json& record);
  bool operator==(const DailyLogEntry&) const = default;
};

std::vector<DailyLogEntry> dailyLogEntries(const std::vector<nlohmann::json>& records);

}  // namespace hub::daily_logs
