/*
 * Checks the texts of form fields, converts them to record values and turns stored values back
 * into field text. The error functions return a message to show under a field, while the value
 * functions throw on unreadable text, so the checks are meant to run first. Blank numeric input
 * counts as empty throughout.
 */
#include "features/farm_records/data/record_field_values.h"

#include <stdexcept>

#include "core/utils/text.h"
#include "engine/async/uncaught.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::farm_records {

using nlohmann::json;

std::optional<std::string> countFieldError(const std::string& text, bool required) {
  if (trim(text).empty()) return required ? std::optional<std::string>(kFieldRequired) : std::nullopt;
  const auto n = platform::parseInteger(text);
  // "-3" is readable but still refused, with the same message as "abc".
  if (!n || *n < 0) return kInvalidNumber;
  return std::nullopt;
}

std::optional<std::string> decimalFieldError(const std::string& text) {
  if (trim(text).empty() || platform::parseNumber(text)) return std::nullopt;
  return kInvalidNumber;
}

std::optional<std::string> priceFieldError(const std::string& text) {
  if (trim(text).empty()) return std::nullopt;
  const auto x = platform::parseNumber(text);
  if (!x || *x < 0) return kInvalidPrice;
  return std::nullopt;
}

std::int64_t countValue(const std::string& text) {
  // Uses the same check as the form, which also guarantees that the dereference below has a value.
  if (auto error = countFieldError(text)) throw std::invalid_argument(*error + ": " + text);
  if (trim(text).empty()) return 0;
  return *platform::parseInteger(text);
}

json optionalDecimalValue(const std::string& text) {
  if (trim(text).empty()) return nullptr;
  const auto x = platform::parseNumber(text);
  // Only unreadable text is refused here. The sign is not looked at, so "-2" becomes -2, and a
  // price relies on priceFieldError for its lower limit.
  if (!x) throw std::invalid_argument(std::string(kInvalidNumber) + ": " + text);
  return *x;
}

// Not trimmed, unlike the numbers: a single space is kept as text.
json optionalTextValue(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

std::string todayDayText() { return platform::formatDate(platform::DateTime::now(), "yyyy-MM-dd"); }

std::string recordDayIso(const std::string& dayText) {
  const auto day = platform::DateTime::parseIso(trim(dayText));
  if (!day) throw std::invalid_argument("not a day: " + dayText);
  // Rebuilding from year, month and day drops any time of day, so "2025-03-05T14:30:00" also
  // becomes midnight of March 5.
  return platform::DateTime::local(day->year(), day->month(), day->day()).toIso8601();
}

std::optional<std::string> dayTextOf(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto parsed = platform::DateTime::parseIso(value.get<std::string>());
  if (!parsed) return std::nullopt;
  return platform::formatDate(*parsed, "yyyy-MM-dd");
}

std::string valueText(const json* value) {
  return !value || value->is_null() ? std::string() : platform::textAsReceived(*value);
}

std::string countText(const json* value) { return !value || value->is_null() ? "0" : platform::textAsReceived(*value); }

std::string recordErrorMessage(std::exception_ptr error) { return "Error: " + engine::describeException(error); }

}  // namespace hub::farm_records
