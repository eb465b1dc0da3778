#include "features/farm_detail/data/farm_log_values.h"

#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

using nlohmann::json;

std::optional<platform::DateTime> farmLogDate(const json& log) {
  auto text = platform::stringAt(log, "log_date");
  if (!text) return std::nullopt;
  return platform::DateTime::parseIso(*text);
}

std::string farmLogDateTitle(const json& log) {
  if (auto date = farmLogDate(log)) return platform::formatDate(*date, "MMM dd, yyyy");
  const json* raw = platform::member(log, "log_date");
  if (raw && !raw->is_null()) return platform::textAsReceived(*raw);
  return "No date";
}

json farmLogBody(std::int64_t farmId, const FarmLogForm& form) {
  auto orNull = [](const std::string& text) { return text.empty() ? json(nullptr) : json(text); };
  return {{"farm_id", farmId},
          {"log_date", form.logDate.toIso8601()},
          {"weather_conditions", orNull(form.weather)},
          {"activities", orNull(form.activities)},
          {"observations", orNull(form.observations)},
          {"notes", orNull(form.notes)}};
}

}  // namespace hub::farm_detail
