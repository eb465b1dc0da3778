#pragma once
// Strict parsing of numbers typed by a person or carried in text fields.
//
// Accepted: an optional sign, decimal digits with an optional fraction
// ("12", "-3.5", ".5", "5.") and an optional exponent ("1e3"). Refused: empty
// text, "inf"/"nan" in any spelling, hexadecimal ("0x1A"), digit grouping
// ("1,000"), inner blanks and trailing junk ("12a"), and values that overflow.
// Blanks: with Blanks::Trim (the default, for typed text) surrounding spaces,
// tabs and line breaks are ignored, so " 12 " reads as 12; Blanks::Refuse
// takes the text exactly as it stands (URL segments, ids).

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class Blanks { Trim, Refuse };

// A decimal integer: optional sign and digits only ("12.0" is not one).
std::optional<std::int64_t> parseInteger(std::string_view text, Blanks blanks = Blanks::Trim);
// A finite decimal number.
std::optional<double> parseNumber(std::string_view text, Blanks blanks = Blanks::Trim);

// The shortest decimal text that reads back as exactly `value` ("0.1",
// "1500.5", "12", "1e+21"). Non-finite values give "nan"/"inf"/"-inf".
std::string shortestText(double value);

}  // namespace platform
