#pragma once
// How the inputs of the record forms become the values of a record, and
// back. The forms check every number and price with these before saving, so
// a text such as "abc" is refused under its field instead of being sent as
// 0 or null.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_records {

inline constexpr const char* kFieldRequired = "Required";
inline constexpr const char* kInvalidNumber = "Invalid number";
inline constexpr const char* kInvalidPrice = "Invalid price";

// A whole number of 0 or more; an empty input is refused only when required.
std::optional<std::string> countFieldError(const std::string& text, bool required = false);
// Any decimal number (a temperature may be below 0); empty is accepted.
std::optional<std::string> decimalFieldError(const std::string& text);
// A decimal number of 0 or more; empty is accepted.
std::optional<std::string> priceFieldError(const std::string& text);

// The count of an accepted input; an empty input is 0. Throws
// std::invalid_argument for a text that countFieldError refuses.
std::int64_t countValue(const std::string& text);
// The number of an accepted input, or null when it is empty (after trimming).
// Throws std::invalid_argument for a text that decimalFieldError refuses.
nlohmann::json optionalDecimalValue(const std::string& text);
// The text as typed, or null when it is empty.
nlohmann::json optionalTextValue(const std::string& text);

// Today's local calendar day as "yyyy-MM-dd".
std::string todayDayText();
// The local midnight of a "yyyy-MM-dd" day (or any ISO-8601 text) as
// zoneless ISO-8601: "2025-03-05T00:00:00.000". Throws std::invalid_argument
// when the text is no day.
std::string recordDayIso(const std::string& dayText);
// The calendar day of a record's date value as "yyyy-MM-dd" (a value with a
// zone designator read in UTC); none when it is not ISO-8601 text.
std::optional<std::string> dayTextOf(const nlohmann::json& value);

// A value as an input shows it: its text as received, "" when missing or null.
std::string valueText(const nlohmann::json* value);
// A count as an input shows it: its text as received, "0" when missing or null.
std::string countText(const nlohmann::json* value);

// "Error: " followed by the failure's own text.
std::string recordErrorMessage(std::exception_ptr error);

}  // namespace hub::farm_records
