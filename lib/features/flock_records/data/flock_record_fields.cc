/*
 * Turns the text of form fields into typed values or error messages, without keeping state. The
 * parsers answer none for text they cannot read, and the error functions answer none when there is
 * nothing to report. The two cross-field checks are built on decimalOf and dayOf, so they stay
 * silent until both ends read.
 */
#include "features/flock_records/data/flock_record_fields.h"

#include "platform/intl/number_format.h"
#include "platform/json/number_text.h"

namespace hub::flock_records {

std::optional<std::string> positiveCountError(const std::string& text) {
  if (text.empty()) return "Required";
  auto n = platform::parseInteger(text);
  if (!n || *n < 1) return "Must be positive";
  return std::nullopt;
}

std::optional<std::int64_t> wholeNumberOf(const std::string& text) { return platform::parseInteger(text); }

std::optional<double> decimalOf(const std::string& text) { return platform::parseNumber(text); }

std::optional<std::string> typedOrNone(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> rangeMinError(const std::string& minText, const std::string& maxText) {
  auto low = decimalOf(minText), high = decimalOf(maxText);
  // Equal ends pass: 37.5 to 37.5 gives none, while 38 to 37.5 gives the message.
  if (low && high && *low > *high) return kMinAboveMaxMessage;
  return std::nullopt;
}

std::optional<platform::DateTime> dayOf(const std::string& dayText) {
  auto parsed = platform::DateTime::parseIso(dayText);
  if (!parsed) return std::nullopt;
  // Rebuilding from the parsed year, month and day drops a time of day, so hatchBeforeSetError
  // compares whole days and a hatch on the set day itself passes.
  return platform::DateTime::local(parsed->year(), parsed->month(), parsed->day());
}

std::optional<std::string> hatchBeforeSetError(const std::string& setDayText, const std::string& hatchDayText) {
  auto set = dayOf(setDayText), hatch = dayOf(hatchDayText);
  if (set && hatch && *hatch < *set) return kHatchBeforeSetMessage;
  return std::nullopt;
}

std::string percentText(double rate) { return platform::formatFixed(rate, 1) + "%"; }

bool isGoodRate(double rate, double goodFrom) { return rate >= goodFrom; }

}  // namespace hub::flock_records
