/*
 * Reads a log object into a FarmLog and gives it a title, falling back from the parsed date to the
 * received text to a fixed label.
 */
#include "features/farm_detail/data/farm_log.h"

#include "platform/intl/date_format.h"
#include "platform/json/json_fields.h"

namespace hub::farm_detail {

FarmLog FarmLog::fromJson(const nlohmann::json& object) {
  FarmLog log;
  log.id = platform::optionalInt(object, "id");
  // One key is read three ways. For "soon" the parsed date is empty, but the text and the key flag
  // are set; for null only the flag is.
  log.logDate = platform::optionalDate(object, "log_date");
  log.logDateAsReceived = platform::optionalAsReceived(object, "log_date");
  log.hasLogDateKey = platform::member(object, "log_date") != nullptr;
  log.weatherConditions = platform::optionalText(object, "weather_conditions");
  log.activities = platform::optionalText(object, "activities");
  log.observations = platform::optionalText(object, "observations");
  log.notes = platform::optionalText(object, "notes");
  return log;
}

std::string FarmLog::dateTitle() const {
  if (logDate) return platform::formatDate(*logDate, "MMM dd, yyyy");
  return logDateAsReceived.value_or("No date");
}

}  // namespace hub::farm_detail
