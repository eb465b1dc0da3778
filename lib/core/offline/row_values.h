#pragma once
// Conversions between model fields and column values shared by the local
// repositories: date-times as epoch milliseconds, calendar days as the epoch
// milliseconds of their local midnight, and strict readers of stored columns
// that throw LocalRowError for a required value that is missing or of the
// wrong type.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/decimal_amount.h"
#include "platform/intl/date_time.h"
#include "platform/sqlite/sql_statement.h"

namespace hub::offline {

using platform::DateTime;
using platform::sqlite::Row;
using platform::sqlite::Rows;
using platform::sqlite::Value;

// Now, from the engine clock (so tests' fake clocks apply).
std::int64_t nowMillis();
std::int64_t toMillis(const DateTime& time);
Value toMillis(const std::optional<DateTime>& time);
// Local midnight of the value's local calendar day.
std::int64_t localMidnightMillis(const DateTime& time);
DateTime localDateTime(std::int64_t millis);

template <typename T>
Value orNull(const std::optional<T>& value) {
  return value ? Value(*value) : Value(nullptr);
}

std::string requireText(const Row& row, const char* column);
std::optional<std::string> optionalText(const Row& row, const char* column);
// The ...Of readers: the same of a value read from `column` (a statement's,
// not a row's).
std::optional<std::string> optionalTextOf(const Value& value, const char* column);
// The column's text, or `fallback` when it is empty (null or "").
std::string textOr(const Row& row, const char* column, const std::string& fallback);
std::int64_t requireInt(const Row& row, const char* column);
std::optional<std::int64_t> optionalInt(const Row& row, const char* column);
std::optional<std::int64_t> optionalIntOf(const Value& value, const char* column);
// Any stored number, made real.
double requireReal(const Row& row, const char* column);
std::optional<double> optionalRealOf(const Value& value, const char* column);
std::optional<double> optionalReal(const Row& row, const char* column);
// An amount kept in a REAL column: the shortest decimal that reads back as
// the stored number; refused when it is beyond what an amount holds.
DecimalAmount requireAmount(const Row& row, const char* column);
DateTime requireDateTime(const Row& row, const char* column);
std::optional<DateTime> optionalDateTime(const Row& row, const char* column);

// The JSON object stored as text in `column`; none when the column is empty,
// not valid JSON or not an object.
std::optional<Value> jsonObjectColumn(const Row& row, const char* column);

}  // namespace hub::offline
