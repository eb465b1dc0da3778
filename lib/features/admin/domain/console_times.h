#pragma once
// Times of console records, written on the wall clock of the zone the server
// gave them in ("2025-01-05T14:03:09.5+02:00" reads 14:03:09, not the
// reader's local time).

#include <optional>
#include <string>
#include <string_view>

#include "platform/intl/date_time.h"

namespace hub::admin {

// The time as a UTC value whose fields are the wall clock of the text's own
// zone (a text without zone keeps its wall clock); none when it does not parse.
std::optional<platform::DateTime> wallClockAsGiven(std::string_view text);

// "2025-01-05 14:03:09"; "N/A" when absent, the text itself when it does not parse.
std::string accountTimeText(const std::optional<std::string>& text);

// "Jan 5, 2025" (the date as given, no zone conversion); "N/A" when absent,
// the text itself when it does not parse.
std::string recordDateText(const std::optional<std::string>& text);

// "Jan 5, 2025 3:04 PM"; none when it does not parse.
std::optional<std::string> actionTimeText(std::string_view text);

}  // namespace hub::admin
