#pragma once
// The general farm log as the log form sends it (FarmLog reads it).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_detail {

struct FarmLogForm {
  platform::DateTime logDate;
  std::string weather, activities, observations, notes;
};

// All six keys; a text field that is empty is null, anything else as typed.
nlohmann::json farmLogBody(std::int64_t farmId, const FarmLogForm& form);

}  // namespace hub::farm_detail
