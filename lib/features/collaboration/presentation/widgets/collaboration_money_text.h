#pragma once
// How the collaboration's money tabs write amounts and days: "MWK 1,750.50"
// (the collaboration's currency, rounded half away from zero only here) and
// "Jan 5, 2025" (empty for a record without a readable day).

#include <optional>
#include <string>

#include "core/utils/decimal_amount.h"
#include "platform/intl/date_time.h"

namespace hub::collaboration {

std::string moneyText(const std::string& currency, const DecimalAmount& amount);
std::string recordDay(const std::optional<platform::DateTime>& day);

}  // namespace hub::collaboration
