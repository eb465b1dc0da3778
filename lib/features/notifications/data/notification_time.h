#pragma once
// How long ago a notification came, as its row says it.

#include <string>

#include "platform/intl/date_time.h"

namespace hub::notifications {

// Whole units of `now` − `at`, truncated: under a minute (the future too)
// "Just now", then "<n>m ago", "<n>h ago", "<n>d ago" under 7 days, else `at`
// in its own zone as "MMM d, yyyy" ("Mar 5, 2025").
std::string formatTime(const platform::DateTime& at, const platform::DateTime& now);

}  // namespace hub::notifications
