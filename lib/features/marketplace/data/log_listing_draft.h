#pragma once
// A listing drafted from a daily log: the log and whatever of the name, the
// quantity and the price was typed, sent with the keys in the back end's
// order (`log_id`, then `name`, `quantity`, `price_per_unit` when given).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::marketplace {

struct LogListingDraft {
  std::int64_t logId = 0;
  std::string name;  // sent only when not empty
  std::optional<double> quantity;
  std::optional<DecimalAmount> pricePerUnit;
  nlohmann::ordered_json toJson() const;
};

}  // namespace hub::marketplace
