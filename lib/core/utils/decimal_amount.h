#pragma once
// DecimalAmount: an exact money amount, a 128-bit integer count of units of
// 10^-scale. Totals, balances and differences of the books are kept in it so
// that 0.1 + 0.2 is 0.3 and a difference of 0 never shows as "-0.00"; a
// value is rounded (half away from zero) only when a text is made of it.
//
// Typed text is read by the grammar of platform::parseNumber (sign, digits,
// fraction, exponent; no "inf"/"nan", no grouping, no junk). A JSON number is
// read from the shortest text of its value (platform::textAsReceived), so
// 250.4 is exactly 250.4 and not the binary double nearest to it.
//
// A typed or received amount holds at most 15 significant digits, with at
// most 15 before the point and 15 after it: such a value is sent as a JSON
// number that prints back exactly, and its texts and sums never leave the
// 128-bit range. Anything beyond is refused where it is read ("Amount is too
// large" at a field, a bad answer from the server), never thrown later.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hub {

// The message of an amount field whose number is beyond the range.
inline constexpr const char* kAmountTooLargeMessage = "Amount is too large";

// A server answer holding an amount beyond the range: the answer is bad.
class AmountOutOfRangeError : public std::runtime_error {
 public:
  explicit AmountOutOfRangeError(const std::string& text)
      : std::runtime_error("The server sent an amount out of range: " + text) {}
};

class DecimalAmount {
 public:
  static constexpr int kMaxDigits = 15;

  DecimalAmount() = default;  // zero
  static DecimalAmount fromInteger(std::int64_t value);

  // The typed text's value; none for text outside the grammar, or beyond
  // the range (tooLarge tells the two apart).
  static std::optional<DecimalAmount> parse(std::string_view text);
  // True when the text is a number by the grammar that is beyond the range.
  static bool tooLarge(std::string_view text);
  // A number, or a text holding one; none for anything else (null included)
  // and for an amount beyond the range.
  static std::optional<DecimalAmount> fromJson(const nlohmann::json& value);
  // A missing or unreadable value counts as zero; a number (or a text
  // holding one) beyond the range throws AmountOutOfRangeError, so that a
  // record read from an answer fails as a bad answer.
  static DecimalAmount fromJsonOrZero(const nlohmann::json* value);
  // The shortest decimal that reads back as `value` (a quantity typed or
  // received as a real: 2.15 is 2.15); none when it is beyond the range.
  static std::optional<DecimalAmount> fromDouble(double value);

  // Exact; a result beyond the 128-bit range throws std::overflow_error.
  DecimalAmount operator+(const DecimalAmount& other) const;
  DecimalAmount operator-(const DecimalAmount& other) const;
  DecimalAmount operator*(const DecimalAmount& other) const;
  DecimalAmount operator-() const;
  // Amounts of one scale (a column in cents) add in place, inline.
  DecimalAmount& operator+=(const DecimalAmount& other) {
    __int128 sum, scaled;
    if (scale_ == other.scale_ && !__builtin_add_overflow(units_, other.units_, &sum)) {
      units_ = sum;
      return *this;
    }
    // A whole number or one decimal added to a sum in cents.
    if (other.scale_ < scale_ && scale_ - other.scale_ <= 18 &&
        !__builtin_mul_overflow(other.units_, kSmallPowers[scale_ - other.scale_], &scaled) &&
        !__builtin_add_overflow(units_, scaled, &sum)) {
      units_ = sum;
      return *this;
    }
    return *this = *this + other;
  }
  DecimalAmount& operator-=(const DecimalAmount& other) { return *this = *this - other; }
  // Exact: a percentage of a rate, cents of a whole.
  DecimalAmount dividedBy100() const;
  DecimalAmount abs() const;
  // Rounded to `decimals` places, half away from zero (cents: roundedTo(2)).
  DecimalAmount roundedTo(int decimals) const;
  // The quotient by a count above 0 (an average), rounded to `decimals`
  // places half away from zero.
  DecimalAmount dividedBy(std::int64_t divisor, int decimals) const;

  int compare(const DecimalAmount& other) const;  // -1, 0, 1
  bool operator==(const DecimalAmount& other) const { return compare(other) == 0; }
  bool operator<(const DecimalAmount& other) const { return compare(other) < 0; }
  bool operator>(const DecimalAmount& other) const { return compare(other) > 0; }
  bool operator<=(const DecimalAmount& other) const { return compare(other) <= 0; }
  bool operator>=(const DecimalAmount& other) const { return compare(other) >= 0; }
  int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }
  bool isZero() const { return units_ == 0; }

  // Rounded to `decimals` places, half away from zero: "1234.50".
  std::string fixed(int decimals) const;
  // The same with a comma between thousands: "#,##0.00" is grouped(2),
  // "#,##0" grouped(0). A value that rounds to zero has no minus sign.
  std::string grouped(int decimals) const;
  // Every digit the value holds, no exponent, no trailing zeros: "16.5", "100".
  std::string exactText() const;
  // The value as a JSON number: the double nearest to it, which prints back
  // as exactText() for any value typed with up to 15 significant digits.
  nlohmann::json toJson() const;
  double toDouble() const;

 private:
  static constexpr std::int64_t kSmallPowers[19] = {1,
                                                    10,
                                                    100,
                                                    1000,
                                                    10000,
                                                    100000,
                                                    1000000,
                                                    10000000,
                                                    100000000,
                                                    1000000000,
                                                    10000000000,
                                                    100000000000,
                                                    1000000000000,
                                                    10000000000000,
                                                    100000000000000,
                                                    1000000000000000,
                                                    10000000000000000,
                                                    100000000000000000,
                                                    1000000000000000000};
  enum class Reading { Number, NotANumber, TooLarge };
  static Reading read(std::string_view text, DecimalAmount* out);
  DecimalAmount(__int128 units, int scale) : units_(units), scale_(scale) {}
  void normalise();
  std::string rounded(int decimals, bool group) const;

  __int128 units_ = 0;
  int scale_ = 0;
};

// A row's amount: price × quantity (a count or a weight, received or typed
// as a real), rounded to cents half away from zero. Totals add these rows,
// so that they add up with what is shown. A quantity beyond the range counts
// as none.
DecimalAmount lineAmount(const DecimalAmount& price, double quantity);

}  // namespace hub
