/*
 * Converts between stored column values and typed fields. The readers build on one another: a
 * required reader calls its optional counterpart and refuses an empty result, and the optional one
 * looks up the column and checks its type. A value of the wrong type thus throws from optional
 * readers too, except in the JSON reader, which returns nothing.
 */
#include "core/offline/row_values.h"

#include "core/offline/local_row_error.h"

namespace hub::offline {

namespace {
const Value& column(const Row& row, const char* name) {
  // One shared null lets a missing column be returned by reference, and makes it read the same as
  // a column holding null.
  static const Value null;
  auto it = row.find(name);
  return it == row.end() ? null : *it;
}

// Being noreturn, it lets callers dereference their optional straight after the check.
[[noreturn]] void refuse(const char* name, const char* wanted) {
  throw LocalRowError(std::string("column ") + name + " does not hold " + wanted);
}
}  // namespace

std::int64_t nowMillis() { return DateTime::now().millisecondsSinceEpoch(); }

std::int64_t toMillis(const DateTime& time) { return time.millisecondsSinceEpoch(); }

Value toMillis(const std::optional<DateTime>& time) { return time ? Value(toMillis(*time)) : Value(nullptr); }

// Converts to local time before cutting to the day, because a UTC time late in the evening may
// already belong to the next local day.
std::int64_t localMidnightMillis(const DateTime& time) { return time.toLocal().startOfDay().millisecondsSinceEpoch(); }

DateTime localDateTime(std::int64_t millis) { return DateTime::fromMillisecondsSinceEpoch(millis, false); }

std::string requireText(const Row& row, const char* name) {
  auto text = optionalText(row, name);
  if (!text) refuse(name, "text");
  return *text;
}

std::optional<std::string> optionalText(const Row& row, const char* name) {
  return optionalTextOf(column(row, name), name);
}

std::optional<std::string> optionalTextOf(const Value& v, const char* name) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) refuse(name, "text");
  return v.get<std::string>();
}

// The fallback covers null and "" only; a value that is not text still throws.
std::string textOr(const Row& row, const char* name, const std::string& fallback) {
  auto text = optionalText(row, name);
  return text && !text->empty() ? *text : fallback;
}

std::int64_t requireInt(const Row& row, const char* name) {
  auto value = optionalInt(row, name);
  if (!value) refuse(name, "an integer");
  return *value;
}

std::optional<std::int64_t> optionalInt(const Row& row, const char* name) {
  return optionalIntOf(column(row, name), name);
}

std::optional<std::int64_t> optionalIntOf(const Value& v, const char* name) {
  if (v.is_null()) return std::nullopt;
  // A real is refused even when it is whole: 3.0 does not pass as 3.
  if (!v.is_number_integer()) refuse(name, "an integer");
  return v.get<std::int64_t>();
}

double requireReal(const Row& row, const char* name) {
  auto value = optionalReal(row, name);
  if (!value) refuse(name, "a number");
  return *value;
}

// Can refuse twice: requireReal() rejects a missing or non-numeric value, and the check here a
// number that does not convert to an amount.
DecimalAmount requireAmount(const Row& row, const char* name) {
  const auto amount = DecimalAmount::fromDouble(requireReal(row, name));
  if (!amount) refuse(name, "an amount in range");
  return *amount;
}

std::optional<double> optionalReal(const Row& row, const char* name) { return optionalRealOf(column(row, name), name); }

std::optional<double> optionalRealOf(const Value& v, const char* name) {
  if (v.is_null()) return std::nullopt;
  // Integers pass as well, so a stored 12 reads as 12.0.
  if (!v.is_number()) refuse(name, "a number");
  return v.get<double>();
}

DateTime requireDateTime(const Row& row, const char* name) { return localDateTime(requireInt(row, name)); }

std::optional<DateTime> optionalDateTime(const Row& row, const char* name) {
  auto millis = optionalInt(row, name);
  if (!millis) return std::nullopt;
  return localDateTime(*millis);
}

std::optional<Value> jsonObjectColumn(const Row& row, const char* name) {
  const Value& v = column(row, name);
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) return std::nullopt;
  // With exceptions turned off, invalid text parses to a discarded value, which is no object, so
  // it ends in the same empty result as an array or a number.
  Value decoded = Value::parse(v.get_ref<const std::string&>(), nullptr, false);
  if (!decoded.is_object()) return std::nullopt;
  return decoded;
}

}  // namespace hub::offline
