/*
 * Formats amounts and days for the money tabs, so that their rows and totals share one notation.
 */
#include "features/collaboration/presentation/widgets/collaboration_money_text.h"

#include "platform/intl/date_format.h"

namespace hub::collaboration {

std::string moneyText(const std::string& currency, const DecimalAmount& amount) {
  return currency + " " + amount.grouped(2);
}

// Empty text makes the tabs' `row` drop the subtitle.
std::string recordDay(const std::optional<platform::DateTime>& day) {
  return day ? platform::formatDate(*day, "MMM d, yyyy") : std::string();
}

}  // namespace hub::collaboration
