#pragma once
// A record's day as the record tables show it: "Mar 7, 2025".

#include <optional>
#include <string>

#include "platform/intl/date_time.h"

namespace hub::flock_records {

// "MMM d, yyyy"; "N/A" for a record without a readable date.
std::string recordTableDay(const std::optional<platform::DateTime>& day);

}  // namespace hub::flock_records
