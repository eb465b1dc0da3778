/*
 * Builds the request body for a log from the form's fields.
 */
#include "features/farm_detail/data/farm_log_values.h"

namespace hub::farm_detail {

using nlohmann::json;

json farmLogBody(std::int64_t farmId, const FarmLogForm& form) {
  // Only an empty text becomes null; a single space is sent as typed. The key stays in the body
  // either way.
  auto orNull = [](const std::string& text) { return text.empty() ? json(nullptr) : json(text); };
  return {{"farm_id", farmId},
          {"log_date", form.logDate.toIso8601()},
          {"weather_conditions", orNull(form.weather)},
          {"activities", orNull(form.activities)},
          {"observations", orNull(form.observations)},
          {"notes", orNull(form.notes)}};
}

}  // namespace hub::farm_detail
