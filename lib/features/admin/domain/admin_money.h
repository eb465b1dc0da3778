#pragma once
// The console's money text: "1234.50 MWK". The number is rounded on its
// decimal text, half away from zero (0.125 → "0.13 MWK", where binary
// rounding gives 0.12), without grouping; a value that rounds to zero is
// never "-0.00".

#include <string>

#include "core/utils/decimal_amount.h"

namespace hub::admin {

std::string formatAdminMoney(const DecimalAmount& amount, bool includeDecimals = true);

}  // namespace hub::admin
