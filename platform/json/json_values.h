#pragma once
// Lenient readers for values taken out of decoded JSON maps, the "text form as
// received" of a value, and safe lookups in nested maps.
//
// Reading rules (the same for every caller, so a field that arrives as 12,
// 12.0 or "12" reads the same everywhere):
//   asInt:    integer → itself (unsigned values above INT64_MAX → none);
//             real → its value when finite, integral and within int64;
//             string → parseInteger of the text ("12", " 12 " → 12;
//             "12.0", "1e3", "12.5", "12a" → none);
//             anything else (null, bool, array, object) → none.
//   asDouble: integer or real → as double; string → parseNumber; else none.
//   asString: string → itself; numbers and booleans → textAsReceived; else none.
//   asIntTruncating: asInt, except that a finite real within int64 is
//             truncated towards zero (3.9 → 3, -2.5 → -2) instead of refused.
//   asFlagLenient: boolean → itself; number → true unless 0; string → true
//             when, lower-cased, it is "true" or "1"; anything else → false.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

std::optional<std::int64_t> asInt(const Json& value);
std::optional<double> asDouble(const Json& value);
std::optional<std::string> asString(const Json& value);
std::optional<std::int64_t> asIntTruncating(const Json& value);
bool asFlagLenient(const Json& value);
// The value written the way it came over the wire: 12 → "12", 12.0 → "12.0",
// 1500.5 → "1500.5" (reals shortest round-trip), strings unchanged, true →
// "true", null → "", arrays and objects as compact JSON.
std::string textAsReceived(const Json& value);

// The member `key` of an object, or nullptr (not an object, or no such key).
const Json* member(const Json& value, std::string_view key);
// Follows keys through nested objects; nullptr as soon as one step is missing.
const Json* memberAt(const Json& value, std::initializer_list<std::string_view> path);

// Map getters: the lenient readers above applied to value[key]; none when the
// member is missing.
std::optional<std::int64_t> intAt(const Json& value, std::string_view key);
std::optional<double> doubleAt(const Json& value, std::string_view key);
std::optional<std::string> stringAt(const Json& value, std::string_view key);
// value[key] when it is a boolean; none otherwise (1 and "true" are not booleans).
std::optional<bool> boolAt(const Json& value, std::string_view key);
// value[key] when it is an object / array; otherwise a shared empty one.
const Json& objectAt(const Json& value, std::string_view key);
const Json& arrayAt(const Json& value, std::string_view key);

}  // namespace platform
