/*
 * Words a moment for the chat screens in two ways: by the seconds elapsed, or by calendar days in
 * local time. The list and last-seen labels walk their limits from shortest to longest and the
 * first that fits wins, so the order of the tests matters. Day separators compare local dates
 * instead, so 23:59 and 00:01 fall on different days.
 */
#include "features/chat/data/chat_time_labels.h"

#include "platform/intl/date_format.h"

namespace hub::chat {

using platform::DateTime;
using platform::formatDate;

namespace {

// Negative when `to` is the earlier one; the callers' first test, s < 60, takes that in.
std::int64_t secondsBetween(const DateTime& from, const DateTime& to) {
  return (to.microsecondsSinceEpoch() - from.microsecondsSinceEpoch()) / 1'000'000;
}

}  // namespace

std::string conversationTimeLabel(const DateTime& at, const DateTime& now) {
  const std::int64_t s = secondsBetween(at, now);
  const DateTime local = at.toLocal();
  if (s < 60) return "now";
  if (s < 3600) return std::to_string(s / 60) + "m";
  // Elapsed time decides, not the date: at 9:00 a message from 22:00 last evening is 11 hours old
  // and shows its clock time.
  if (s < 86'400) return formatDate(local, "h:mm a");
  if (s < 7 * 86'400) return formatDate(local, "EEE");
  if (s < 365 * 86'400) return formatDate(local, "MMM d");
  return formatDate(local, "MMM d, y");
}

std::string lastSeenLabel(const std::string& lastSeenAt, const DateTime& now) {
  const auto at = DateTime::parseIso(lastSeenAt);
  if (!at) return "Last seen unknown";
  const std::int64_t s = secondsBetween(*at, now);
  if (s < 60) return "Last seen just now";
  if (s < 3600) return "Last seen " + std::to_string(s / 60) + "m ago";
  if (s < 86'400) return "Last seen " + std::to_string(s / 3600) + "h ago";
  // Whole spans of 24 hours, rounded down: 47 hours is 169,200 s, so days is 1 and the text says
  // yesterday.
  const std::int64_t days = s / 86'400;
  if (days == 1) return "Last seen yesterday";
  if (days < 7) return "Last seen " + std::to_string(days) + "d ago";
  const DateTime local = at->toLocal();
  return "Last seen " + std::to_string(local.day()) + "/" + std::to_string(local.month()) + "/" +
         std::to_string(local.year());
}

std::string daySeparatorLabel(const DateTime& at, const DateTime& now) {
  const DateTime day = at.toLocal();
  const DateTime today = now.toLocal();
  if (day.isSameDay(today)) return "Today";
  if (day.isSameDay(today.startOfDay().addDays(-1))) return "Yesterday";
  return formatDate(day, "MMMM d, y");
}

bool differentDays(const DateTime& a, const DateTime& b) { return !a.toLocal().isSameDay(b.toLocal()); }

std::string messageClock(const DateTime& at) { return formatDate(at.toLocal(), "h:mm a"); }

}  // namespace hub::chat
