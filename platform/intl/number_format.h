#pragma once
// en_US number patterns ("#,##0", "#,##0.00", "#,##0.##"): ',' in the
// integer part turns on grouping (size = digits after the last ','), '0's set
// the minimum digits, '#'s after the point allow optional decimals. Rounding
// is half away from zero on the number's shortest decimal text, so 0.125 with
// two decimals is "0.13" and 1.005 is "1.01" — what a person reading the
// number expects, not what its binary approximation would give. A value that
// rounds to zero is shown without a minus ("-0.001" → "0.00").

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class NumberFormat {
 public:
  explicit NumberFormat(std::string_view pattern);  // std::invalid_argument for other patterns
  std::string format(double value) const;
  std::string format(std::int64_t value) const;
  std::string format(int value) const { return format(static_cast<std::int64_t>(value)); }

 private:
  int minInteger_ = 1;
  int minFraction_ = 0;
  int maxFraction_ = 0;
  int groupSize_ = 0;  // 0: no grouping
};

std::string formatNumber(double value, std::string_view pattern);

// Fixed decimals, no grouping, half away from zero: formatFixed(2.675, 2) == "2.68".
std::string formatFixed(double value, int decimals);
double roundHalfAwayFromZero(double value, int decimals);

// "MWK 1,234.50": the currency code, a blank and the amount in `pattern`.
std::string formatMoney(double amount, std::string_view currency = "MWK", std::string_view pattern = "#,##0.00");

}  // namespace platform
