/*
 * Converts between text and numbers with the locale-independent charconv functions. Both parsers
 * pass the text through prepare(), check its shape against a stricter grammar than the library's,
 * and only then call std::from_chars, which must consume everything that is left. A refusal comes
 * back as an empty optional, so no partly read value reaches the caller.
 */
#include "platform/json/number_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace platform {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view prepare(std::string_view text, Blanks blanks) {
  if (blanks == Blanks::Trim) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  }
  return text;
}

// True when `text` is exactly [sign] (digits [. digits*] | . digits) [e [sign] digits].
bool isDecimalNumber(std::string_view text) {
  // i moves only past what the grammar accepts, so "12a" stops at 2 of 3 characters and the final
  // comparison refuses it.
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < n && isDigit(text[i])) ++i, ++intDigits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++fracDigits;
  }
  // One digit on either side of the point is enough: "5." counts 1 + 0 and ".5" counts 0 + 1, but
  // "." counts 0 + 0.
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && isDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

}  // namespace

std::optional<std::int64_t> parseInteger(std::string_view text, Blanks blanks) {
  text = prepare(text, blanks);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Covers a lone sign as well as empty text.
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!isDigit(c)) return std::nullopt;
  // Parse the magnitude as unsigned so that INT64_MIN is reachable.
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (!negative) {
    if (magnitude > maxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  // The negative range reaches one further: 9223372036854775808 is refused unsigned, but after a
  // minus it is INT64_MIN, returned as a constant because no positive int64_t of that size exists
  // to negate.
  if (magnitude > maxPositive + 1) return std::nullopt;
  if (magnitude == maxPositive + 1) return INT64_MIN;
  return -static_cast<std::int64_t>(magnitude);
}

std::optional<double> parseNumber(std::string_view text, Blanks blanks) {
  text = prepare(text, blanks);
  // This keeps out "inf" and "nan", which from_chars would accept, and ensures that front() below
  // has a character to read.
  if (!isDecimalNumber(text)) return std::nullopt;
  // from_chars takes no leading '+'.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (end != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Underflow to zero is a fine reading of "1e-400"; overflow is refused.
    bool tiny = false;
    auto e = text.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') tiny = true;
    if (!tiny) return std::nullopt;
    return text.front() == '-' ? -0.0 : 0.0;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string shortestText(double value) {
  // The shortest form of a double needs at most 24 characters. to_chars writes no terminating
  // zero, so the string is built from both ends.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return {};
  return std::string(buf, end);
}

}  // namespace platform
