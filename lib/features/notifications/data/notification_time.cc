/*
 * Turns the gap between two instants into a row's short age text, testing the limits from the
 * smallest up so that the first that fits decides.
 */
#include "features/notifications/data/notification_time.h"

#include <cstdint>

#include "platform/intl/date_format.h"

namespace hub::notifications {

std::string formatTime(const platform::DateTime& at, const platform::DateTime& now) {
  // 3599 seconds give "59m ago", 90000 give "1d ago", and 604800 is the first gap shown as a date.
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - at.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 60) return "Just now";
  if (seconds < 3600) return std::to_string(seconds / 60) + "m ago";
  if (seconds < 86400) return std::to_string(seconds / 3600) + "h ago";
  if (seconds < 7 * 86400) return std::to_string(seconds / 86400) + "d ago";
  return platform::formatDate(at, "MMM d, yyyy");
}

}  // namespace hub::notifications
