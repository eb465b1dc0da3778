#pragma once
// The bars of the analytics tab's "Eggs (last 7 days)" chart, computed on the
// device from the farm's daily logs: one bar per calendar day, today first.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_detail {

inline constexpr double kEggBarMinHeight = 4;
inline constexpr double kEggBarRange = 72;

struct DailyEggBar {
  platform::DateTime day;  // local midnight
  std::int64_t eggs = 0;
  double height = kEggBarMinHeight;
};

// Today and the six calendar days before it (so a daylight-saving change
// never moves a log to the wrong day). Each log counts on the date its
// "log_date" names, its "eggs_collected" without the fraction; logs of other
// days, and logs whose date is no date, are left out. Heights run from 4 (no
// eggs) to 76 (the day with the most).
// The daily logs the analytics tab reads: from the same wall-clock time 14
// calendar days before `now` up to `now`, so a daylight-saving change inside
// the window neither adds nor drops an hour at its start.
struct DailyLogWindow {
  platform::DateTime start, end;
};
DailyLogWindow analyticsLogWindow(const platform::DateTime& now);

std::vector<DailyEggBar> dailyEggBars(const std::vector<nlohmann::json>& logs, const platform::DateTime& now);

}  // namespace hub::farm_detail
