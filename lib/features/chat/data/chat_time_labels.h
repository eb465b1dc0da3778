#pragma once
// How the chat screens word times, each against `now` (local time).

#include <string>

#include "platform/intl/date_time.h"

namespace hub::chat {

// The conversation list's time: "now" under a minute (and for a time still
// to come), "5m" under an hour, "3:07 PM" under a day, the weekday under a
// week, "Mar 5" under a year, else "Mar 5, 2024".
std::string conversationTimeLabel(const platform::DateTime& at, const platform::DateTime& now);

// The room header's presence line for a last-seen time as sent: "Last seen
// just now", "… 5m ago", "… 3h ago", "… yesterday", "… 2d ago", else the
// day "Last seen 3/7/2026"; "Last seen unknown" when it does not parse.
std::string lastSeenLabel(const std::string& lastSeenAt, const platform::DateTime& now);

// The day separator: "Today", "Yesterday" (the calendar day before today,
// across a month's end too), else "March 5, 2026".
std::string daySeparatorLabel(const platform::DateTime& at, const platform::DateTime& now);

// Whether two messages fall on different calendar days (local time).
bool differentDays(const platform::DateTime& a, const platform::DateTime& b);

// A message's time of day, "3:07 PM".
std::string messageClock(const platform::DateTime& at);

}  // namespace hub::chat
