/*
 * Turns a record's day into short month, day and year text, or "N/A" when there is no day.
 */
#include "features/farmer/presentation/widgets/records/record_day_text.h"

#include "platform/intl/date_format.h"

namespace hub::farmer {

std::string recordTableDay(const std::optional<platform::DateTime>& day) {
  return day ? platform::formatDate(*day, "MMM d, yyyy") : "N/A";
}

}  // namespace hub::farmer
