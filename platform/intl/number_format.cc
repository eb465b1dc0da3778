/*
 * Formats numbers by working on their decimal text instead of binary arithmetic. A NumberFormat
 * reads its pattern once into digit minimums, a fraction limit and a group size, and formatting
 * only reads those. A double is split into digits and a point position, rounded to the fraction
 * limit, then trimmed, padded, grouped and signed. An integer skips the split and the rounding and
 * joins at the last stage. The free functions build a temporary NumberFormat, so a bad pattern
 * throws from formatNumber and formatMoney as well.
 */
#include "platform/intl/number_format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// A non-negative decimal: `digits` with the point after `point` of them
// (point may be <= 0 or beyond the digits).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// Needs a finite value, since the text of an infinity or NaN has no exponent to split at. The sign
// is kept apart from the digits: -0.125 gives negative, "125" and point 0.
Decimal decimalOf(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buf[64];
  // Scientific form of the shortest round-trip text: "1.005e+00".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view s(buf, ec == std::errc() ? end - buf : 0);
  auto e = s.find('e');
  for (char c : s.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to read.
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  d.point = exponent + 1;
  return d;
}

// Rounds to `decimals` places, half away from zero, then gives the integer
// digits (at least "0") and exactly `decimals` fraction digits.
void roundDecimal(Decimal d, int decimals, std::string& integer, std::string& fraction) {
  // Make digits cover every position from the first integer digit to the
  // rounding position.
  if (d.point <= 0) {
    d.digits.insert(0, static_cast<size_t>(-d.point + 1), '0');
    d.point = 1;
  }
  const int keep = d.point + decimals;
  // One digit decides, and it is read before the cut removes it: 0.125 is "0125" by now, keep is 3
  // for two decimals, digits[3] is '5', and "012" goes up to "013".
  bool roundUp = keep < static_cast<int>(d.digits.size()) && d.digits[keep] >= '5';
  if (static_cast<int>(d.digits.size()) > keep)
    d.digits.resize(keep);
  else
    d.digits.append(keep - d.digits.size(), '0');
  if (roundUp) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[i] == '9') {
        d.digits[i] = '0';
      } else {
        ++d.digits[i];
        break;
      }
    }
    // The carry ran past the first digit: 9.99 to one decimal is "99" after the cut, "00" after
    // the loop and "100" with point 2 here, which reads 10.0.
    if (i < 0) {
      d.digits.insert(0, 1, '1');
      ++d.point;
    }
  }
  integer = d.digits.substr(0, d.point);
  fraction = d.digits.substr(d.point);
  size_t nz = integer.find_first_not_of('0');
  integer = nz == std::string::npos ? "0" : integer.substr(nz);
}

std::string group(const std::string& integer, int size) {
  if (size <= 0 || static_cast<int>(integer.size()) <= size) return integer;
  std::string out;
  const int n = static_cast<int>(integer.size());
  for (int i = 0; i < n; ++i) {
    // n - i digits are still to come, so commas are counted from the right: 1234567 with size 3
    // gets them at i = 1 and i = 4.
    if (i > 0 && (n - i) % size == 0) out += ',';
    out += integer[i];
  }
  return out;
}

std::string assemble(bool negative, std::string integer, std::string fraction, int minInteger, int minFraction,
                     int groupSize) {
  while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();
  // Padding comes before grouping so that the filled zeros are grouped too: 12 under "0,000" gives
  // "0,012".
  if (static_cast<int>(integer.size()) < minInteger) integer.insert(0, minInteger - integer.size(), '0');
  if (minInteger == 0 && integer == "0") integer.clear();
  const bool zero =
      integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  std::string out = (negative && !zero) ? "-" : "";
  out += group(integer, groupSize);
  if (!fraction.empty()) out += '.' + fraction;
  if (out.empty() || out == "-") out += '0';
  return out;
}

}  // namespace

NumberFormat::NumberFormat(std::string_view pattern) {
  auto dot = pattern.find('.');
  std::string_view integer = pattern.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  if (integer.empty() || integer.find_first_not_of("#0,") != std::string_view::npos ||
      fraction.find_first_not_of("#0") != std::string_view::npos)
    throw std::invalid_argument("unsupported number pattern: " + std::string(pattern));
  minInteger_ = 0;
  for (char c : integer)
    if (c == '0') ++minInteger_;
  auto comma = integer.rfind(',');
  if (comma != std::string_view::npos) groupSize_ = static_cast<int>(integer.size() - comma - 1);
  for (char c : fraction) {
    if (c == '0') {
      // The two counts stay equal until the first '#', so a difference here means that this '0'
      // follows one, as in "0.#0".
      if (maxFraction_ != minFraction_)
        throw std::invalid_argument("'0' after '#' in number pattern: " + std::string(pattern));
      ++minFraction_;
    }
    ++maxFraction_;
  }
}

std::string NumberFormat::format(double value) const {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
  std::string integer, fraction;
  Decimal d = decimalOf(value);
  roundDecimal(d, maxFraction_, integer, fraction);
  return assemble(d.negative, integer, fraction, minInteger_, minFraction_, groupSize_);
}

std::string NumberFormat::format(std::int64_t value) const {
  const bool negative = value < 0;
  // Magnitude through unsigned so that INT64_MIN has one.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // The value never passes through double, so digits beyond 2^53 stay exact. The fraction is just
  // the minimum zeros, which assemble does not trim: 42 under "0.00" gives "42.00".
  return assemble(negative, std::to_string(magnitude), std::string(minFraction_, '0'), minInteger_, minFraction_,
                  groupSize_);
}

std::string formatNumber(double value, std::string_view pattern) { return NumberFormat(pattern).format(value); }

std::string formatFixed(double value, int decimals) {
  std::string pattern = "0";
  if (decimals > 0) pattern += '.' + std::string(decimals, '0');
  return NumberFormat(pattern).format(value);
}

double roundHalfAwayFromZero(double value, int decimals) {
  // An infinity would be formatted as a symbol that from_chars cannot read, leaving 0.
  if (!std::isfinite(value)) return value;
  const std::string text = formatFixed(value, decimals);
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

std::string formatMoney(double amount, std::string_view currency, std::string_view pattern) {
  return std::string(currency) + ' ' + NumberFormat(pattern).format(amount);
}

}  // namespace platform
