#pragma once
// The body of a numbered console list: "items" (absent or null: none) and
// "total" (absent: 0).

#include <cstdint>

#include <nlohmann/json.hpp>

namespace hub::admin {

const nlohmann::json& consoleListItems(const nlohmann::json& body);
std::int64_t consoleListTotal(const nlohmann::json& body);
// An answer without a body: null or an empty text.
bool consoleEmptyBody(const nlohmann::json& data);

}  // namespace hub::admin
