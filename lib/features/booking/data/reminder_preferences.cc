/*
 * Reads and writes the reminder settings and works out the hour choices to offer. fromJson and
 * toJson use the same six keys, so a key changed in one must change in the other.
 */
#include "features/booking/data/reminder_preferences.h"

#include <algorithm>
#include <stdexcept>

#include "platform/json/json_field_error.h"
#include "platform/json/json_values.h"

namespace hub::booking {

using nlohmann::json;

namespace {

// Absent or null counts as switched on; only an explicit false turns a reminder off. Any other
// type throws with the key's name.
bool flag(const json& answer, const char* key) {
  const json* value = platform::member(answer, key);
  if (!value || value->is_null()) return true;
  if (!value->is_boolean()) throw platform::JsonFieldError(key, "is not a boolean");
  return value->get<bool>();
}

}  // namespace

ReminderPreferences ReminderPreferences::fromJson(const json& answer) {
  if (!answer.is_object()) throw std::runtime_error("The reminder preferences are not an object");
  ReminderPreferences p{.threeDaysBefore = flag(answer, "remind_3_days_before"),
                        .twoDaysBefore = flag(answer, "remind_2_days_before"),
                        .oneDayBefore = flag(answer, "remind_1_day_before"),
                        .hoursBefore = flag(answer, "remind_hours_before"),
                        .whenDue = flag(answer, "remind_when_due")};
  // Absent or null keeps the default the struct gives hoursBeforeValue.
  if (const json* hours = platform::member(answer, "hours_before_value"); hours && !hours->is_null()) {
    if (!hours->is_number_integer()) throw platform::JsonFieldError("hours_before_value", "is not an integer");
    p.hoursBeforeValue = hours->get<std::int64_t>();
  }
  return p;
}

json ReminderPreferences::toJson() const {
  // The JSON library makes an object of this list because every entry is a pair that starts with a
  // string.
  return {{"remind_3_days_before", threeDaysBefore}, {"remind_2_days_before", twoDaysBefore},
          {"remind_1_day_before", oneDayBefore},     {"remind_hours_before", hoursBefore},
          {"hours_before_value", hoursBeforeValue},  {"remind_when_due", whenDue}};
}

std::vector<std::int64_t> offeredReminderHours(std::int64_t stored) {
  std::vector<std::int64_t> hours = {1, 2, 3, 4, 6, 8, 12};
  // A stored value outside the usual choices is added in its sorted place, so the current setting
  // can still be picked. For 5, upper_bound finds 6 and the list becomes 1, 2, 3, 4, 5, 6, 8, 12.
  // A stored 24 goes to the end, and a stored 4 changes nothing, so there are no duplicates.
  if (std::find(hours.begin(), hours.end(), stored) == hours.end())
    hours.insert(std::upper_bound(hours.begin(), hours.end(), stored), stored);
  return hours;
}

}  // namespace hub::booking
