/*
 * Holds the lenient count reader and the null-or-value writers that the record structs use for
 * their JSON. The day writer goes through localMidnightText, so a present date always leaves as a
 * whole day.
 */
#include "features/flock_records/data/record_json.h"

#include <cmath>

#include "platform/json/json_values.h"

namespace hub::flock_records {

std::int64_t wholeOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback) {
  const auto* value = platform::member(object, key);
  if (!value) return fallback;
  // Integers skip the detour through double, which would round values above 2^53. One that asInt
  // cannot give falls back.
  if (value->is_number_integer()) return platform::asInt(*value).value_or(fallback);
  auto number = platform::asDouble(*value);
  // NaN has to be stopped here: it would pass the size check below, as comparisons with NaN are
  // false, and reach the cast.
  if (!number || !std::isfinite(*number)) return fallback;
  const double cut = std::trunc(*number);
  // Beyond int64 a count is garbage, not a number to wrap round.
  if (std::fabs(cut) >= 9.2e18) return fallback;
  // The limit of 9.2e18 lies just under the int64 maximum of about 9.22e18, so the cast stays in
  // range; outside it the result would be undefined. 12.7 gives 12 and -12.7 gives -12.
  return static_cast<std::int64_t>(cut);
}

nlohmann::json orNullInt(const std::optional<std::int64_t>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json orNullReal(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string localMidnightText(const platform::DateTime& day) {
  return platform::DateTime::local(day.year(), day.month(), day.day()).toIso8601();
}

nlohmann::json dayOrNull(const std::optional<platform::DateTime>& day) {
  return day ? nlohmann::json(localMidnightText(*day)) : nlohmann::json(nullptr);
}

}  // namespace hub::flock_records
