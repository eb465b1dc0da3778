#pragma once
// An amount cell of pasted bank or journal rows: what DecimalAmount reads,
// or the same written with commas between thousands ("-12,500.00"), as a
// spreadsheet exports it once the cell is quoted.

#include <optional>
#include <string_view>

#include "core/utils/decimal_amount.h"

namespace hub::accounting {

std::optional<DecimalAmount> importedAmount(std::string_view cell);

}  // namespace hub::accounting
