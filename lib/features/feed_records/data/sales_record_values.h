#pragma once
// The sales record that the sales and the other record forms send through
// the engagement service.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::feed_records {

struct SaleEntry {
  std::string product, quantity, unit, amount, buyer, notes;  // as typed
};
inline constexpr const char* kInvalidAmount = "Invalid amount";

// "Required" for an empty quantity, "Invalid number" for one that is not a
// decimal number of 0 or more.
std::optional<std::string> saleQuantityError(const std::string& text);
// "Invalid amount" for an amount that is typed and is not a decimal number of
// 0 or more; an empty amount (or one of blanks) is accepted.
std::optional<std::string> saleAmountError(const std::string& text);

// The sale of `today`'s local date: the quantity as a decimal, and the amount
// (null when only blanks were typed), buyer and notes only when typed. Throws
// std::invalid_argument for a quantity or amount that the checks above refuse.
nlohmann::json saleRecordBody(std::int64_t farmId, const platform::DateTime& today, const SaleEntry& sale);
// A free note, kept as a sale of one "Other" "note".
nlohmann::json otherRecordBody(std::int64_t farmId, const platform::DateTime& today, const std::string& notes);

}  // namespace hub::feed_records
