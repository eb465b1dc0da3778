#pragma once
// Field readers for records decoded from server JSON. Every record's fromJson
// reads its members through these, so one field behaves the same in every
// record.
//
// required*: the member must be present and of the type; otherwise
//   JsonFieldError naming the key. Text must be a JSON string, a flag a JSON
//   boolean, an integer a JSON integer (or an integral real such as 12.0), a
//   real any JSON number, a date a string that DateTime::parseIso reads.
// optional*: lenient; a missing member, null or a value that does not read
//   gives none. Integers and reals also read from numeric text ("12"), with
//   the rules of asInt and asDouble; text reads only from strings.
// *Or: the optional reader with a fallback.
//
// `object` itself must be a JSON object for the required readers (otherwise
// JsonFieldError naming the key asked for); the lenient ones give none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/intl/date_time.h"
#include "platform/json/json_field_error.h"
#include "platform/json/json_values.h"

namespace platform {

// Throws JsonFieldError(what, "is not an object") unless `value` is an object.
const Json& requireObject(const Json& value, std::string_view what);

std::string requiredText(const Json& object, std::string_view key);
bool requiredFlag(const Json& object, std::string_view key);
std::int64_t requiredInt(const Json& object, std::string_view key);
double requiredReal(const Json& object, std::string_view key);
DateTime requiredDate(const Json& object, std::string_view key);

std::optional<std::string> optionalText(const Json& object, std::string_view key);
std::optional<bool> optionalFlag(const Json& object, std::string_view key);
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key);
std::optional<double> optionalReal(const Json& object, std::string_view key);
std::optional<DateTime> optionalDate(const Json& object, std::string_view key);
// Any member but null, written the way it came (textAsReceived: 6.50 → "6.5",
// 12.0 → "12.0", strings unchanged): a figure a screen shows as sent.
std::optional<std::string> optionalAsReceived(const Json& object, std::string_view key);

std::string textOr(const Json& object, std::string_view key, std::string fallback);
bool flagOr(const Json& object, std::string_view key, bool fallback);
std::int64_t intOr(const Json& object, std::string_view key, std::int64_t fallback);
double realOr(const Json& object, std::string_view key, double fallback);

// The member as JSON: the value, or null when it is an optional that is none.
Json orNull(const std::optional<std::string>& value);

}  // namespace platform
