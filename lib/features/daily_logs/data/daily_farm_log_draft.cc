/*
 * Turns the typed form texts into the JSON record to be saved, passing each through the shared
 * farm record converters.
 */
#include "features/daily_logs/data/daily_farm_log_draft.h"

#include "features/farm_records/data/record_field_values.h"

namespace hub::daily_logs {

using farm_records::optionalDecimalValue;
using farm_records::optionalTextValue;
using farm_records::recordDayIso;

nlohmann::json DailyFarmLogDraft::toJson() const {
  nlohmann::json log = {{"farm_id", farmId}};
  // Without a group the key is left out entirely, unlike the blank fields below, which are sent as
  // null.
  if (groupId) log["group_id"] = *groupId;
  log["log_date"] = recordDayIso(day);
  log["weather_conditions"] = optionalTextValue(weather);
  log["temperature"] = optionalDecimalValue(temperature);
  log["humidity"] = optionalDecimalValue(humidity);
  log["activities"] = optionalTextValue(activities);
  log["observations"] = optionalTextValue(observations);
  log["notes"] = optionalTextValue(notes);
  return log;
}

}  // namespace hub::daily_logs
