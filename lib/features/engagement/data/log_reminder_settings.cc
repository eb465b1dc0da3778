/*
 * Converts the daily-log reminder settings between JSON and the struct, and wraps the service's
 * two calls as coroutines. Loading awaits the answer before parsing it; saving sends all five
 * fields, changed or not. A loaded hour keeps its value even outside 0..23 until steppedHour is
 * applied to it.
 */
#include "features/engagement/data/log_reminder_settings.h"

#include <algorithm>
#include <cmath>

#include "features/engagement/data/engagement_service.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
namespace {

std::int64_t hourOr(const nlohmann::json& json, const char* key, std::int64_t fallback) {
  const auto* value = platform::member(json, key);
  if (!value || !value->is_number()) return fallback;
  // Integers skip the double conversion, which could round those beyond 2^53.
  if (value->is_number_integer()) return value->get<std::int64_t>();
  const double d = std::trunc(value->get<double>());
  // The bound is checked before the cast, since converting an out-of-range double is undefined.
  // 7.9 gives 7; 1e12 gives the fallback.
  return std::isfinite(d) && std::fabs(d) < 1e9 ? static_cast<std::int64_t>(d) : fallback;
}

}  // namespace

LogReminderSettings LogReminderSettings::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "log reminders");
  LogReminderSettings s;
  // A missing switch reads as off here, although a default-built struct has it on.
  s.morningEnabled = platform::boolAt(json, "morning_enabled") == true;
  s.eveningEnabled = platform::boolAt(json, "evening_enabled") == true;
  s.streakAtRiskEnabled = platform::boolAt(json, "streak_at_risk_enabled") == true;
  s.morningHour = hourOr(json, "morning_hour", 7);
  s.eveningHour = hourOr(json, "evening_hour", 18);
  return s;
}

nlohmann::ordered_json LogReminderSettings::toJson() const {
  nlohmann::ordered_json body;
  body["morning_enabled"] = morningEnabled;
  body["evening_enabled"] = eveningEnabled;
  body["streak_at_risk_enabled"] = streakAtRiskEnabled;
  body["morning_hour"] = morningHour;
  body["evening_hour"] = eveningHour;
  return body;
}

std::int64_t LogReminderSettings::steppedHour(std::int64_t hour, int step) {
  // The ends do not wrap: 23 plus 1 stays 23, and 0 minus 1 stays 0.
  return std::clamp<std::int64_t>(hour + step, 0, 23);
}

engine::Task<LogReminderSettings> loadLogReminderSettings(std::shared_ptr<EngagementService> service) {
  auto loading = service->getLogReminderPrefs();
  auto answer = co_await loading;
  co_return LogReminderSettings::fromJson(answer);
}

engine::Task<void> saveLogReminderSettings(std::shared_ptr<EngagementService> service, LogReminderSettings settings) {
  auto saving = service->updateLogReminderPrefs(settings.toJson());
  co_await saving;
}

}  // namespace hub::engagement
