#pragma once
// The general farm log record as the log screens read and send it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_detail {

// "log_date" parsed (a value with a zone designator stays in UTC, one
// without keeps its wall clock); none when missing or unreadable.
std::optional<platform::DateTime> farmLogDate(const nlohmann::json& log);
// "log_date" written "MMM dd, yyyy"; a date that cannot be read is shown as
// it came, and a missing one as "No date".
std::string farmLogDateTitle(const nlohmann::json& log);

struct FarmLogForm {
  platform::DateTime logDate;
  std::string weather, activities, observations, notes;
};

// All six keys; a text field that is empty is null, anything else as typed.
nlohmann::json farmLogBody(std::int64_t farmId, const FarmLogForm& form);

}  // namespace hub::farm_detail
