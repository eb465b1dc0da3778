#pragma once
// A booking's due time on the wire and on screen. It travels as the local
// wall clock without a zone ("2026-03-05T09:30:00.000", microseconds only
// when not zero) and is read leniently: a zoneless time keeps its wall clock,
// a zoned one shows in UTC, and text that does not parse is no time at all.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::booking {

// The local wall clock of `at`, as the server takes it.
std::string encodeBookingTime(const platform::DateTime& at);
// A value as received; none for anything that is not a parsable text.
std::optional<platform::DateTime> parseBookingTime(const nlohmann::json& value);

// Where a due time shows, each with its own pattern.
enum class BookingTimeStyle {
  detail,    // Thursday, March 5, 2026 · 09:30
  form,      // Thu, Mar 5, 2026 · 09:30
  upcoming,  // Thu, Mar 5 · 09:30
  row,       // Mar 5, 2026 · 09:30
  filterDay  // 3/5/2026
};
std::string formatBookingTime(const platform::DateTime& at, BookingTimeStyle style);

}  // namespace hub::booking
