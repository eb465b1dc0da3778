/*
 * Formats dates in two stages: the constructor expands a skeleton and splits the pattern into
 * tokens, and `format` walks those tokens over the fields of one DateTime. A token is either
 * literal text, marked by letter 0, or a pattern letter with its repeat count. Pattern mistakes
 * therefore surface at construction, and one DateFormat can serve many dates without parsing
 * again.
 */
#include "platform/intl/date_format.h"

#include <cstdio>
#include <stdexcept>

namespace platform {
namespace {

struct Skeleton {
  std::string_view name;
  std::string_view pattern;
};

// en_US expansions of the skeletons in use.
constexpr Skeleton kSkeletons[] = {
    {"yMMMd", "MMM d, y"}, {"yMMMEd", "EEE, MMM d, y"}, {"MMMd", "MMM d"}, {"Md", "M/d"}, {"jm", "h:mm a"},
    {"E", "EEE"},
};

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Monday first, to match weekday(), which runs from 1 for Monday to 7 for Sunday.
constexpr const char* kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The width is a minimum: 5 at width 2 gives "05", while 2024 at width 1 stays "2024".
std::string padded(int value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

}  // namespace

DateFormat::DateFormat(std::string_view patternOrSkeleton) : pattern_(patternOrSkeleton) {
  // Only a whole match counts as a skeleton, and it wins over the same text read as a pattern:
  // "Md" gives "5/1", not "51".
  for (const auto& s : kSkeletons)
    if (s.name == patternOrSkeleton) pattern_ = s.pattern;

  const std::string_view p = pattern_;
  size_t i = 0;
  // Adjoining literals merge into one token: "h 'o''clock'" becomes the letter h and the single
  // text " o'clock".
  auto literal = [&](std::string_view text) {
    if (!tokens_.empty() && tokens_.back().letter == 0)
      tokens_.back().text += text;
    else
      tokens_.push_back({0, 0, std::string(text)});
  };
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\'') {
      // A doubled quote outside quoted text is one quote character and opens nothing.
      if (i + 1 < p.size() && p[i + 1] == '\'') {
        literal("'");
        i += 2;
        continue;
      }
      size_t end = i + 1;
      std::string text;
      while (end < p.size()) {
        if (p[end] == '\'') {
          if (end + 1 < p.size() && p[end + 1] == '\'') {
            text += '\'';
            end += 2;
            continue;
          }
          break;
        }
        text += p[end++];
      }
      // Reaching the end means that no closing quote was found, since the loop stops on one.
      if (end >= p.size()) throw std::invalid_argument("unterminated quote in date pattern: " + pattern_);
      literal(text);
      i = end + 1;
      continue;
    }
    if (!isLetter(c)) {
      literal(std::string_view(&p[i], 1));
      ++i;
      continue;
    }
    if (std::string_view("yMdEhHmsa").find(c) == std::string_view::npos)
      throw std::invalid_argument(std::string("unsupported letter '") + c + "' in date pattern: " + pattern_);
    // The run length becomes the count, which chooses between number, short name and full name in
    // `format`.
    size_t j = i;
    while (j < p.size() && p[j] == c) ++j;
    tokens_.push_back({c, static_cast<int>(j - i), {}});
    i = j;
  }
}

std::string DateFormat::format(const DateTime& value) const {
  const auto f = value.fields();
  std::string out;
  for (const auto& t : tokens_) {
    switch (t.letter) {
      case 0: out += t.text; break;
      case 'y':
        if (t.count == 2)
          out += padded(((f.year % 100) + 100) % 100, 2);
        else
          out += padded(f.year, t.count);
        break;
      case 'M':
        if (t.count >= 4)
          out += kMonths[f.month - 1];
        else if (t.count == 3)
          out += std::string_view(kMonths[f.month - 1]).substr(0, 3);
        else
          out += padded(f.month, t.count);
        break;
      case 'd': out += padded(f.day, t.count); break;
      case 'E': {
        const char* name = kWeekdays[value.weekday() - 1];
        out += t.count >= 4 ? std::string(name) : std::string(name, 3);
        break;
      }
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': out += padded(f.hour % 12 == 0 ? 12 : f.hour % 12, t.count); break;
      case 'H': out += padded(f.hour, t.count); break;
      case 'm': out += padded(f.minute, t.count); break;
      case 's': out += padded(f.second, t.count); break;
      case 'a': out += f.hour < 12 ? "AM" : "PM"; break;
    }
  }
  return out;
}

std::string formatDate(const DateTime& value, std::string_view patternOrSkeleton) {
  // Parses the pattern at each call and throws std::invalid_argument for a bad one; a kept
  // DateFormat avoids the repeated work.
  return DateFormat(patternOrSkeleton).format(value);
}

}  // namespace platform
