/*
 * Converts due times between DateTime, the server's text and the patterns used on screen.
 */
#include "features/booking/data/booking_time.h"

#include "platform/intl/date_format.h"

namespace hub::booking {

std::string encodeBookingTime(const platform::DateTime& at) { return at.toLocal().toIso8601(); }

std::optional<platform::DateTime> parseBookingTime(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return platform::DateTime::parseIso(value.get<std::string>());
}

// Formats `at` as it stands, without the toLocal of encodeBookingTime, so a time held in UTC shows
// its UTC clock.
std::string formatBookingTime(const platform::DateTime& at, BookingTimeStyle style) {
  switch (style) {
    case BookingTimeStyle::detail: return platform::formatDate(at, "EEEE, MMMM d, y · HH:mm");
    case BookingTimeStyle::form: return platform::formatDate(at, "EEE, MMM d, y · HH:mm");
    case BookingTimeStyle::upcoming: return platform::formatDate(at, "EEE, MMM d · HH:mm");
    case BookingTimeStyle::row: return platform::formatDate(at, "MMM d, y · HH:mm");
    case BookingTimeStyle::filterDay: return platform::formatDate(at, "M/d/y");
  }
  // Reached only by a value outside the enum, as each style returns above.
  return {};
}

}  // namespace hub::booking
