#pragma once
// The sales record that the sales and the other record forms send through
// the engagement service.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::feed_records {

struct SaleEntry {
  std::string product, quantity, unit, amount, buyer, notes;  // as typed
};
// The sale of `today`'s local date: the quantity as a decimal (1 when it does
// not read), and the amount (null when it does not read), buyer and notes only
// when typed.
nlohmann::json saleRecordBody(std::int64_t farmId, const platform::DateTime& today, const SaleEntry& sale);
// A free note, kept as a sale of one "Other" "note".
nlohmann::json otherRecordBody(std::int64_t farmId, const platform::DateTime& today, const std::string& notes);

}  // namespace hub::feed_records
