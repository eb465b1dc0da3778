#pragma once
// When the server reminds the farmer of a booking coming due
// ("/farmers/booking-reminder-preferences"): every switch on and 2 hours
// unless the answer says otherwise.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::booking {

struct ReminderPreferences {
  bool threeDaysBefore = true;
  bool twoDaysBefore = true;
  bool oneDayBefore = true;
  bool hoursBefore = true;
  std::int64_t hoursBeforeValue = 2;
  bool whenDue = true;

  // The answer must be an object whose switches are booleans and whose hours
  // an integer, each absent or null for its default; otherwise it throws
  // platform::JsonFieldError.
  static ReminderPreferences fromJson(const nlohmann::json& answer);
  // All six keys, always.
  nlohmann::json toJson() const;
  bool operator==(const ReminderPreferences&) const = default;
};

// The hours the page offers, with a stored value outside them added in
// order, so that what shows is what is sent.
std::vector<std::int64_t> offeredReminderHours(std::int64_t stored);

}  // namespace hub::booking
