#pragma once
// FarmLog: one of a farm's general logs, as "/farmers/farms/<farm>/logs"
// gives it to the log screens.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_detail {

struct FarmLog {
  std::optional<std::int64_t> id;
  // "log_date" parsed (a value with a zone designator stays in UTC, one
  // without keeps its wall clock); none when missing or unreadable.
  std::optional<platform::DateTime> logDate;
  // "log_date" as it came; none when missing or null.
  std::optional<std::string> logDateAsReceived;
  // The answer has "log_date" at all (null included).
  bool hasLogDateKey = false;
  // The texts; none when missing or not text.
  std::optional<std::string> weatherConditions, activities, observations, notes;

  // Lenient: a member that is missing or of another kind reads as none.
  static FarmLog fromJson(const nlohmann::json& object);

  // "log_date" written "MMM dd, yyyy"; a date that cannot be read is shown as
  // it came, and a missing one as "No date".
  std::string dateTitle() const;
};

}  // namespace hub::farm_detail
