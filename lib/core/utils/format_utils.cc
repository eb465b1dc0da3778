/*
 * Turns optional amounts and time stamps into display text, with a dash for a missing amount.
 */
#include "core/utils/format_utils.h"

#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"

namespace hub {

std::string formatMwkAmount(std::optional<double> amount, int fractionDigits) {
  if (!amount) return "—";
  return "MWK " + platform::formatFixed(*amount, fractionDigits);
}

std::string formatMwkAmount(const std::optional<DecimalAmount>& amount, int fractionDigits) {
  if (!amount) return "—";
  return "MWK " + amount->fixed(fractionDigits);
}

std::string formatUtcCalendarDate(const platform::DateTime& timestamp) {
  // At UTC+2, 23:30 UTC on Jan 5 is already Jan 6, so the day is taken from the UTC fields.
  const auto utc = timestamp.toUtc();
  // Re-made as a local date so the formatter shows exactly that day.
  const auto day = platform::DateTime::local(utc.year(), utc.month(), utc.day());
  return platform::formatDate(day, "yMMMd");
}

}  // namespace hub
