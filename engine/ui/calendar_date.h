#pragma once
// Calendar values for pickers: a date without time zone and a time of day.

#include <compare>

namespace engine {

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend constexpr auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

struct DateRange {
  CalendarDate start;
  CalendarDate end;
  friend constexpr bool operator==(const DateRange&, const DateRange&) = default;
};

struct TimeOfDay {
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  friend constexpr auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

}  // namespace engine
