#pragma once
// DailyFarmLogDraft: what the new daily log form holds, and the record it
// saves (a day as typed, optional texts and numbers sent as null when blank).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::daily_logs {

struct DailyFarmLogDraft {
  std::int64_t farmId = 0;
  std::optional<std::int64_t> groupId;  // sent only when the log is for a group
  std::string day;                      // as typed (recordDayIso)
  std::string weather, temperature, humidity, activities, observations, notes;

  nlohmann::json toJson() const;
};

}  // namespace hub::daily_logs
