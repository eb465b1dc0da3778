#pragma once
// How the farm screens read the values of a farm map (the server's farm or
// the cached copy): texts as they came, dates as calendar days.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_detail {

// The value's text form as received; none when missing or null.
std::optional<std::string> farmText(const nlohmann::json& farm, const char* key);

// "established_date" written with `pattern` ("yyyy-MM-dd", "yyyy"); a text
// that is no ISO-8601 date is shown as it came. None when missing or null.
std::optional<std::string> farmEstablished(const nlohmann::json& farm, const char* pattern);

}  // namespace hub::farm_detail
