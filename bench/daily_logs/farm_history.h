#pragma once
// A farm's daily logs over three years, as the back end would list them
// (newest first): most days a whole-farm record, some days one per house.

#include <nlohmann/json.hpp>

#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"

namespace bench_support {

inline nlohmann::json farmHistory(int count) {
  nlohmann::json logs = nlohmann::json::array();
  const auto today = platform::DateTime::local(2026, 12, 15);
  const char* houses[] = {"House A", "House B", "House C", "Brooder"};
  for (int i = 0; static_cast<int>(logs.size()) < count; ++i) {
    const auto day = today.addDays(-(i / 9) % 1095);
    const int group = i % 9 < 5 ? -1 : i % 4;  // five whole-farm and four house records a day
    nlohmann::json log = {{"id", 100'000 - i},
                          {"farm_id", 5},
                          {"log_date", platform::formatDate(day, "yyyy-MM-dd") + "T07:30:00.000"},
                          {"eggs_collected", 150 + i % 70},
                          {"feed_quantity", 20.0 + (i % 10) * 0.5},
                          {"mortality_count", i % 13 == 0 ? 1 : 0},
                          {"notes", i % 5 == 0 ? nlohmann::json("Checked water lines") : nlohmann::json(nullptr)}};
    if (group >= 0) {
      log["group_id"] = group + 1;
      log["group_name"] = houses[group];
    } else {
      log["group_id"] = nullptr;
    }
    logs.push_back(std::move(log));
  }
  return logs;
}

}  // namespace bench_support
