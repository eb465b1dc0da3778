/*
 * Formats a record's optional day for display, with a fixed text when there is none.
 */
#include "features/flock_records/presentation/widgets/record_day_text.h"

#include "platform/intl/date_format.h"

namespace hub::flock_records {

std::string recordTableDay(const std::optional<platform::DateTime>& day) {
  return day ? platform::formatDate(*day, "MMM d, yyyy") : "N/A";
}

}  // namespace hub::flock_records
