#pragma once
// Rules of the bird batch, breeding and incubator forms' fields, and how
// their rates read. No UI here, so each rule is tested on its own.

#include <optional>
#include <string>

#include "platform/intl/date_time.h"

namespace hub::flock_records {

// A count of at least 1 that must be given: "Required" when empty, "Must be
// positive" when it is not a whole number or is below 1 (0, -5, 12.5).
std::optional<std::string> positiveCountError(const std::string& text);
// The number a field holds when it is a whole number; none otherwise.
std::optional<std::int64_t> wholeNumberOf(const std::string& text);
// The number a field holds when it is a decimal number ("37.5"); none for
// empty text and for text that is not one ("37,5", "abc").
std::optional<double> decimalOf(const std::string& text);
// The text as typed, none when empty.
std::optional<std::string> typedOrNone(const std::string& text);

// The message under a range's "Min" field when both ends read as numbers
// and the minimum is above the maximum; none otherwise.
std::optional<std::string> rangeMinError(const std::string& minText, const std::string& maxText);
inline constexpr const char* kMinAboveMaxMessage = "Must not be above Max";
// The message under "Expected Hatch Date" when it is a day before the set date.
std::optional<std::string> hatchBeforeSetError(const std::string& setDayText, const std::string& hatchDayText);
inline constexpr const char* kHatchBeforeSetMessage = "Must not be before the set date";

// A "yyyy-MM-dd" field read as local midnight; none when it does not read.
std::optional<platform::DateTime> dayOf(const std::string& dayText);

// A rate in percent with one decimal and "%": 79.96 → "80.0%".
std::string percentText(double rate);
// Whether a rate reaches the good band. Decided on the unrounded value, so
// 79.96, shown as 80.0%, is still below a threshold of 80.
bool isGoodRate(double rate, double goodFrom);

}  // namespace hub::flock_records
