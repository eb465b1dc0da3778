#pragma once
// Members of engagement records read strictly. An id that a press sends
// back in a path counts only as a JSON integer (no text, no real), so a row
// whose id is anything else shows no control that would send it; a quantity
// counts only as a JSON number.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace hub::engagement {

std::optional<std::int64_t> recordId(const nlohmann::json& object, const char* key = "id");
std::optional<double> jsonNumber(const nlohmann::json& object, const char* key);

}  // namespace hub::engagement
