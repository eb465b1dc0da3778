#pragma once
// Money and calendar-date texts shared by many screens.

#include <optional>
#include <string>

#include "core/utils/decimal_amount.h"
#include "platform/intl/date_time.h"

namespace hub {

// "MWK 1234.50": fixed decimals, no grouping; nothing gives "—".
std::string formatMwkAmount(std::optional<double> amount, int fractionDigits = 2);
std::string formatMwkAmount(const std::optional<DecimalAmount>& amount, int fractionDigits = 2);
inline std::string formatMwkAmount(std::nullopt_t, int = 2) { return "—"; }

// The UTC calendar day of a time stamp as "Jan 5, 2025", whatever the local zone.
std::string formatUtcCalendarDate(const platform::DateTime& timestamp);

}  // namespace hub
