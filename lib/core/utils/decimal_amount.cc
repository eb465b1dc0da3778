/*
 * Parses, calculates and prints decimal amounts exactly, holding each as a 128-bit integer and a
 * scale, so 12.34 is 1234 with scale 2. Text, JSON and doubles enter through read, which also
 * tells apart what is not a number and what is beyond the digit limits. Sums, products and scaling
 * up go through the checked helpers, which throw rather than wrap. The scale stays between 0 and
 * kMaxScale, so the power tables cover it; printing goes through rounded.
 */
#include "core/utils/decimal_amount.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub {
namespace {

using Int = __int128;

constexpr int kMaxScale = 38;

[[noreturn]] void outOfRange() { throw std::overflow_error("Amount out of range"); }

constexpr auto kPowers = [] {
  std::array<Int, kMaxScale + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxScale; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// 10^n for 0 ≤ n ≤ 38; none beyond.
std::optional<Int> powerOfTen(int n) {
  if (n < 0 || n > kMaxScale) return std::nullopt;
  return kPowers[n];
}

// Signed overflow is undefined behaviour in C++, so the builtin detects it and an exception
// replaces a wrong amount.
Int checkedMul(Int a, Int b) {
  Int out;
  if (__builtin_mul_overflow(a, b, &out)) outOfRange();
  return out;
}

Int checkedAdd(Int a, Int b) {
  Int out;
  if (__builtin_add_overflow(a, b, &out)) outOfRange();
  return out;
}

Int scaleUp(Int units, int by) {
  auto p = powerOfTen(by);
  if (!p) outOfRange();
  return checkedMul(units, *p);
}

// Takes a magnitude of 0 or more: a negative one would skip the loop and give an empty text.
// Digits come out last first, hence the reverse.
std::string digitsOf(Int magnitude) {
  if (magnitude == 0) return "0";
  std::string out;
  while (magnitude > 0) {
    out.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes where the digits left are a multiple of 3: in "1234567" before the 2 (6 left)
    // and the 5 (3 left), giving "1,234,567". The test i > 0 keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

DecimalAmount DecimalAmount::fromInteger(std::int64_t value) { return DecimalAmount(value, 0); }

DecimalAmount::Reading DecimalAmount::read(std::string_view text, DecimalAmount* out) {
  // The grammar (and the refusals) are parseNumber's; the digits are then
  // read exactly.
  if (!platform::parseNumber(text)) return Reading::NotANumber;
  // The front() call after the trimming needs some text to be left, so the parseNumber check has
  // to come first.
  while (!text.empty() && std::string_view(" \t\n\r\f\v").find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  while (!text.empty() && std::string_view(" \t\n\r\f\v").find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string digits;
  long fractionDigits = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits.push_back(text[i]);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits) digits.push_back(text[i]);
  }
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    auto e = platform::parseInteger(text.substr(i + 1), platform::Blanks::Refuse);
    if (!e) return Reading::NotANumber;
    // The clamp keeps the subtraction below from overflowing; "1e999999999" becomes 1e100000 and
    // is still TooLarge.
    exponent = static_cast<long>(std::clamp<std::int64_t>(*e, -100000, 100000));
  }
  // Zeros that carry no value are dropped before counting digits.
  long scale = fractionDigits - exponent;
  // "12.50e1" gives digits "1250" and scale 2 - 1 = 1; dropping the zero leaves "125" with scale
  // 0, which is 125.
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // No digits left means zero whatever the exponent, so "0e999" is a Number and not TooLarge.
  if (digits.empty()) {
    *out = DecimalAmount();
    return Reading::Number;
  }
  const long significant = static_cast<long>(digits.size());
  const long whole = significant - scale;  // digits before the point
  // TooLarge also covers too many places: "1e-16" has scale 16.
  if (significant > kMaxDigits || whole > kMaxDigits || scale > kMaxDigits) return Reading::TooLarge;
  Int units = 0;
  for (char c : digits) units = units * 10 + (c - '0');
  if (scale < 0) {
    // "1.2e3" arrives as 12 with scale -2 and becomes 1200 with scale 0. As whole is at most 15
    // and there is at least one digit, -scale is at most 14 and stays inside the table.
    units *= kPowers[static_cast<size_t>(-scale)];
    scale = 0;
  }
  *out = DecimalAmount(negative ? -units : units, static_cast<int>(scale));
  return Reading::Number;
}

std::optional<DecimalAmount> DecimalAmount::parse(std::string_view text) {
  DecimalAmount out;
  if (read(text, &out) != Reading::Number) return std::nullopt;
  return out;
}

bool DecimalAmount::tooLarge(std::string_view text) {
  DecimalAmount out;
  return read(text, &out) == Reading::TooLarge;
}

std::optional<DecimalAmount> DecimalAmount::fromJson(const nlohmann::json& value) {
  if (value.is_number() || value.is_string()) return parse(platform::textAsReceived(value));
  return std::nullopt;
}

DecimalAmount DecimalAmount::fromJsonOrZero(const nlohmann::json* value) {
  if (!value || !(value->is_number() || value->is_string())) return DecimalAmount();
  const std::string text = platform::textAsReceived(*value);
  DecimalAmount out;
  // Uses read because parse merges the two failures: unreadable text counts as zero, while an
  // amount beyond the limits leaves the switch and throws.
  switch (read(text, &out)) {
    case Reading::Number: return out;
    case Reading::NotANumber: return DecimalAmount();
    case Reading::TooLarge: break;
  }
  throw AmountOutOfRangeError(text);
}

std::optional<DecimalAmount> DecimalAmount::fromDouble(double value) { return parse(platform::shortestText(value)); }

void DecimalAmount::normalise() {
  if (units_ == 0) {
    scale_ = 0;
    return;
  }
  // Stops at scale 0, so 2.50 becomes 25 with scale 1, while a whole 100 keeps its zeros and the
  // scale never turns negative.
  while (scale_ > 0 && units_ % 10 == 0) {
    units_ /= 10;
    --scale_;
  }
}

// Sums keep the larger scale without dropping trailing zeros: a column of
// amounts in cents stays in cents, so each addition is one integer addition.
DecimalAmount DecimalAmount::operator+(const DecimalAmount& other) const {
  if (scale_ == other.scale_) return DecimalAmount(checkedAdd(units_, other.units_), scale_);
  const int scale = std::max(scale_, other.scale_);
  return DecimalAmount(checkedAdd(scaleUp(units_, scale - scale_), scaleUp(other.units_, scale - other.scale_)), scale);
}

DecimalAmount DecimalAmount::operator-(const DecimalAmount& other) const { return *this + (-other); }

DecimalAmount DecimalAmount::operator-() const { return DecimalAmount(-units_, scale_); }

DecimalAmount DecimalAmount::operator*(const DecimalAmount& other) const {
  if (scale_ + other.scale_ > kMaxScale) outOfRange();
  DecimalAmount out(checkedMul(units_, other.units_), scale_ + other.scale_);
  out.normalise();
  return out;
}

DecimalAmount DecimalAmount::dividedBy100() const {
  if (units_ == 0) return *this;
  DecimalAmount out(units_, scale_ + 2);
  // Normalised before the scale check, so that trailing zeros do not count against the limit: 250
  // becomes 250 with scale 2, then 25 with scale 1.
  out.normalise();
  if (out.scale_ > kMaxScale) outOfRange();
  return out;
}

DecimalAmount DecimalAmount::abs() const { return units_ < 0 ? -*this : *this; }

DecimalAmount DecimalAmount::roundedTo(int decimals) const {
  decimals = std::clamp(decimals, 0, kMaxScale);
  if (scale_ <= decimals) return *this;
  const Int p = *powerOfTen(scale_ - decimals);
  const Int magnitude = units_ < 0 ? -units_ : units_;
  Int kept = magnitude / p;
  const Int rest = magnitude % p;
  // Written without doubling rest, which could overflow when p is near 10^38. For 26.875 to 2
  // places, rest and p - rest are both 5, so 2687 becomes 2688.
  if (rest >= p - rest) kept += 1;  // half away from zero
  DecimalAmount out(units_ < 0 ? -kept : kept, decimals);
  out.normalise();
  return out;
}

DecimalAmount DecimalAmount::dividedBy(std::int64_t divisor, int decimals) const {
  if (divisor <= 0) throw std::invalid_argument("An amount is divided by a count above 0");
  decimals = std::clamp(decimals, 0, kMaxScale);
  Int numerator = units_, denominator = divisor;
  if (scale_ <= decimals)
    numerator = scaleUp(units_, decimals - scale_);
  else
    denominator = scaleUp(denominator, scale_ - decimals);
  Int quotient = numerator / denominator;
  const Int rest = numerator % denominator;
  const Int restMagnitude = rest < 0 ? -rest : rest;
  // The remainder has the numerator's sign, so its magnitude is compared and the step goes away
  // from zero: -0.05 by 2 to 2 places gives -2 rest -1, then -3, which is -0.03.
  if (restMagnitude >= denominator - restMagnitude) quotient += numerator < 0 ? -1 : 1;  // half away from zero
  DecimalAmount out(quotient, decimals);
  out.normalise();
  return out;
}

int DecimalAmount::compare(const DecimalAmount& other) const { return (*this - other).sign(); }

std::string DecimalAmount::rounded(int decimals, bool group) const {
  decimals = std::clamp(decimals, 0, kMaxScale);
  const bool negative = units_ < 0;
  Int magnitude = negative ? -units_ : units_;
  if (scale_ <= decimals) {
    magnitude = scaleUp(magnitude, decimals - scale_);
  } else {
    const Int p = *powerOfTen(scale_ - decimals);
    const Int rest = magnitude % p;
    magnitude /= p;
    if (rest >= p - rest) magnitude += 1;  // half away from zero
  }
  std::string digits = digitsOf(magnitude);
  // Leaves at least one digit before the point: 0.05 to 2 places is "5", padded to "005" and split
  // into "0" and "05".
  if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string out = group ? groupThousands(whole) : whole;
  if (decimals > 0) out += "." + digits.substr(digits.size() - decimals);
  // Tests the magnitude after rounding: -0.004 to 2 places is 0 and prints "0.00".
  if (negative && magnitude != 0) out.insert(0, "-");
  return out;
}

std::string DecimalAmount::fixed(int decimals) const { return rounded(decimals, false); }

std::string DecimalAmount::grouped(int decimals) const { return rounded(decimals, true); }

std::string DecimalAmount::exactText() const {
  // Works on a copy, because sums can carry trailing zeros: 10000 with scale 2 prints as "100".
  DecimalAmount shortest = *this;
  shortest.normalise();
  return shortest.rounded(shortest.scale_, false);
}

double DecimalAmount::toDouble() const { return platform::parseNumber(exactText()).value_or(0.0); }

nlohmann::json DecimalAmount::toJson() const { return toDouble(); }

DecimalAmount lineAmount(const DecimalAmount& price, double quantity) {
  return (price * DecimalAmount::fromDouble(quantity).value_or(DecimalAmount())).roundedTo(2);
}

}  // namespace hub
