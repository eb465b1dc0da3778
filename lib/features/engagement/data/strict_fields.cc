/*
 * Looks up a member and tests its JSON kind before converting it, so an absent key and a wrong
 * kind both give nullopt.
 */
#include "features/engagement/data/strict_fields.h"

#include "platform/json/json_values.h"

namespace hub::engagement {

std::optional<std::int64_t> recordId(const nlohmann::json& object, const char* key) {
  const auto* value = platform::member(object, key);
  // 7 passes, but 7.0 does not: nlohmann parses it as a real.
  if (!value || !value->is_number_integer()) return std::nullopt;
  return platform::asInt(*value);  // none beyond the 64-bit range
}

std::optional<double> jsonNumber(const nlohmann::json& object, const char* key) {
  const auto* value = platform::member(object, key);
  // Integers and reals both pass; an integer above 2^53 may lose its last digits as a double.
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

}  // namespace hub::engagement
