/*
 * Formats server times on the clock of the zone they were written in. The text is read twice, once
 * by the date parser for the instant and once here for its zone offset, which is then added back.
 * The formatters share that step and differ in their pattern and in what they return for absent or
 * unparsable text.
 */
#include "features/admin/domain/console_times.h"

#include <cctype>

#include "platform/intl/date_format.h"

namespace hub::admin {
namespace {

bool digits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

// Seconds east of UTC of the zone designator ending `text` (after its time),
// none when the text names no zone.
std::optional<int> zoneOffset(std::string_view text) {
  // The first ten characters are the date, whose hyphens must not be taken for the sign of an
  // offset.
  if (text.size() <= 10) return std::nullopt;
  if (text.back() == 'Z' || text.back() == 'z') return 0;
  const auto sign = text.find_last_of("+-");
  if (sign == std::string_view::npos || sign <= 10) return std::nullopt;
  std::string zone;
  for (char c : text.substr(sign + 1))
    if (c != ':') zone += c;
  // Accepts "+02", "+0200" and "+02:00"; checking for digits first keeps std::stoi from throwing.
  if (!digits(zone) || (zone.size() != 2 && zone.size() != 4)) return std::nullopt;
  const int hours = std::stoi(zone.substr(0, 2));
  const int minutes = zone.size() == 4 ? std::stoi(zone.substr(2)) : 0;
  const int seconds = hours * 3600 + minutes * 60;
  return text[sign] == '-' ? -seconds : seconds;
}

}  // namespace

std::optional<platform::DateTime> wallClockAsGiven(std::string_view text) {
  const auto parsed = platform::DateTime::parseIso(text);
  if (!parsed) return std::nullopt;
  const auto offset = zoneOffset(text);
  if (!offset) {
    const auto f = parsed->fields();
    return platform::DateTime::utc(f.year, f.month, f.day, f.hour, f.minute, f.second, f.microsecond);
  }
  // "14:03:09+02:00" is 12:03:09 in UTC, and adding 7200 seconds brings back 14:03:09.
  return parsed->toUtc().addSeconds(*offset);
}

std::string accountTimeText(const std::optional<std::string>& text) {
  if (!text) return "N/A";
  const auto time = wallClockAsGiven(*text);
  if (!time) return *text;
  return platform::formatDate(*time, "yyyy-MM-dd HH:mm:ss");
}

std::string recordDateText(const std::optional<std::string>& text) {
  if (!text) return "N/A";
  const auto time = wallClockAsGiven(*text);
  if (!time) return *text;
  return platform::formatDate(*time, "MMM d, yyyy");
}

std::optional<std::string> actionTimeText(std::string_view text) {
  const auto time = wallClockAsGiven(text);
  if (!time) return std::nullopt;
  return platform::formatDate(*time, "MMM d, yyyy h:mm a");
}

}  // namespace hub::admin
