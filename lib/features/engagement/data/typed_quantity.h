#pragma once
// A quantity typed into an engagement form: a number by the strict grammar
// (platform::parseNumber), above 0. Empty text, junk, 0 and less are refused
// rather than replaced by a default.

#include <optional>
#include <string_view>

namespace hub::engagement {

inline constexpr const char* kQuantityAboveZero = "Enter a quantity above 0";

std::optional<double> positiveQuantity(std::string_view text);

}  // namespace hub::engagement
