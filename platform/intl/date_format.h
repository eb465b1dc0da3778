#pragma once
// en_US date formatting. A DateFormat is built from either a skeleton the
// screens use ("yMMMd", "yMMMEd", "MMMd", "Md", "jm", "E") or an explicit
// pattern ("yyyy-MM-dd", "h:mm a", "EEEE, MMM d", "MMM d, yyyy", "MMMM yyyy").
//
// Pattern letters: y (y = 2024, yy = 24, yyyy = 2024), M (M = 5, MM = 05,
// MMM = May, MMMM = May), d / dd, E…EEE (Wed) / EEEE (Wednesday), h / hh
// (1–12), H / HH (0–23), m / mm, s / ss, a (AM/PM). Text in single quotes is
// literal ('' is a quote); other non-letters stand for themselves. Any other
// letter is refused (std::invalid_argument) so a typo does not print garbage.
// The value is shown in its own zone: a UTC DateTime in UTC, a local one in
// local time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/intl/date_time.h"

namespace platform {

class DateFormat {
 public:
  explicit DateFormat(std::string_view patternOrSkeleton);
  std::string format(const DateTime& value) const;
  const std::string& pattern() const { return pattern_; }

 private:
  struct Token {
    char letter = 0;  // 0: literal text
    int count = 0;
    std::string text;
  };
  std::string pattern_;
  std::vector<Token> tokens_;
};

std::string formatDate(const DateTime& value, std::string_view patternOrSkeleton);

}  // namespace platform
