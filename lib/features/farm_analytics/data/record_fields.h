#pragma once
// Reading the analytics pages' records: a member that may be missing, and the
// calendar day a value falls on as a map key.

#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_analytics {

// The member `key` of `record`; null when missing or `record` is no object.
inline const nlohmann::json& fieldOf(const nlohmann::json& record, const char* key) {
  static const nlohmann::json kMissing;
  if (!record.is_object()) return kMissing;
  auto it = record.find(key);
  return it == record.end() ? kMissing : *it;
}

using CalendarDayKey = std::tuple<int, int, int>;
inline CalendarDayKey calendarDayKey(const platform::DateTime& day) { return {day.year(), day.month(), day.day()}; }

}  // namespace hub::farm_analytics
