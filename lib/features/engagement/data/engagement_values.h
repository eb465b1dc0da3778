#pragma once
// How the engagement answers' values read. A counter is a JSON number
// truncated toward zero: the summary refuses any other kind, the today
// records count it 0. A figure a screen shows as received reads "null" when
// it is missing.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::engagement {

// The number truncated toward zero; none for any other kind, and for a real
// that is not finite or lies beyond the 64-bit range.
std::optional<std::int64_t> truncatedCount(const nlohmann::json& value);

// The member `key` of `object` read so; 0 when it is missing or of another kind.
std::int64_t countOrZero(const nlohmann::json& object, const char* key);

// The member as received (platform::textAsReceived), "null" when missing or null.
std::string shownAsReceived(const nlohmann::json& object, const char* key);

}  // namespace hub::engagement
