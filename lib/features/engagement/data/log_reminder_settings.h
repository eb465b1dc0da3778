#pragma once
// LogReminderSettings: the daily-log reminders of "/engagement/log-reminders"
// (hours are whole UTC hours), read and saved through the engagement service.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::engagement {

class EngagementService;

struct LogReminderSettings {
  bool morningEnabled = true;
  bool eveningEnabled = true;
  bool streakAtRiskEnabled = true;
  std::int64_t morningHour = 7;
  std::int64_t eveningHour = 18;

  // Switches on only for the JSON true; an hour truncated from a number, 7
  // and 18 when missing or no number. Throws when `json` is no object.
  static LogReminderSettings fromJson(const nlohmann::json& json);
  // The five keys in the order the server takes them.
  nlohmann::ordered_json toJson() const;

  // One step of an hour button, held to 0..23 (a loaded 30 becomes 23).
  static std::int64_t steppedHour(std::int64_t hour, int step);

  bool operator==(const LogReminderSettings&) const = default;
};

engine::Task<LogReminderSettings> loadLogReminderSettings(std::shared_ptr<EngagementService> service);
engine::Task<void> saveLogReminderSettings(std::shared_ptr<EngagementService> service, LogReminderSettings settings);

}  // namespace hub::engagement
