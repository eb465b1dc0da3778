/*
 * Reads counts and display text out of JSON whose number types may vary; countOrZero builds on
 * truncatedCount and turns its refusals into 0.
 */
#include "features/engagement/data/engagement_values.h"

#include <cmath>

#include "platform/json/json_fields.h"

namespace hub::engagement {

std::optional<std::int64_t> truncatedCount(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // Unsigned values also pass is_number_integer, and one above INT64_MAX would not fit the
    // signed read below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
    return value.get<std::int64_t>();
  }
  if (!value.is_number()) return std::nullopt;
  // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
  const double real = std::trunc(value.get<double>());
  // 2^63 itself is out of range; every double below it converts exactly.
  if (!std::isfinite(real) || real >= 9223372036854775808.0 || real < -9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(real);
}

std::int64_t countOrZero(const nlohmann::json& object, const char* key) {
  const auto* value = platform::member(object, key);
  return value ? truncatedCount(*value).value_or(0) : 0;
}

std::string shownAsReceived(const nlohmann::json& object, const char* key) {
  return platform::optionalAsReceived(object, key).value_or("null");
}

}  // namespace hub::engagement
