#pragma once
// How the chat's records read a member of the back end's objects: a JSON
// null counts as absent, integers truncate reals (3.9 → 3), texts are the
// value as received (5 → "5"), flags are lenient ("TRUE", 2 → true) and
// times are ISO-8601 text.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"

namespace hub::chat::wire {

inline const nlohmann::json* present(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = platform::member(object, key);
  return value && !value->is_null() ? value : nullptr;
}

inline std::optional<std::int64_t> integer(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = present(object, key);
  return value ? platform::asIntTruncating(*value) : std::nullopt;
}

inline std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = present(object, key);
  return value ? std::optional(platform::textAsReceived(*value)) : std::nullopt;
}

inline bool flag(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = present(object, key);
  return value && platform::asFlagLenient(*value);
}

inline std::optional<platform::DateTime> time(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = present(object, key);
  return value && value->is_string() ? platform::DateTime::parseIso(value->get<std::string>()) : std::nullopt;
}

}  // namespace hub::chat::wire
