/*
 * Pins the exact text that the date and number formatters produce, mostly through tables of value,
 * pattern and expected result. A failing row prints its pattern and the loop goes on, so one run
 * shows every broken row. The dates are UTC values, which keeps the machine's zone out of the
 * results.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"

namespace platform {
namespace {

// A skeleton such as yMMMd only names the fields, and the formatter supplies order and
// punctuation; a pattern such as "MMM d, yyyy" is followed literally. Quoted text is copied, and a
// doubled quote stands for one quote.
TEST(DateFormat, PatternsAndSkeletonsInUse) {
  const auto morning = DateTime::utc(2024, 5, 1, 9, 5, 7);  // a Wednesday
  const auto evening = DateTime::utc(2024, 12, 25, 0, 30);  // midnight hour → 12 AM
  const std::tuple<DateTime, const char*, const char*> cases[] = {
      {morning, "yyyy-MM-dd", "2024-05-01"},
      {morning, "yMMMd", "May 1, 2024"},
      {morning, "yMMMEd", "Wed, May 1, 2024"},
      {morning, "MMMd", "May 1"},
      {morning, "Md", "5/1"},
      {morning, "jm", "9:05 AM"},
      {morning, "h:mm a", "9:05 AM"},
      {evening, "h:mm a", "12:30 AM"},
      {DateTime::utc(2024, 5, 1, 12, 0), "jm", "12:00 PM"},
      {DateTime::utc(2024, 5, 1, 23, 59), "jm", "11:59 PM"},
      {morning, "E", "Wed"},
      {morning, "EEEE, MMM d", "Wednesday, May 1"},
      {morning, "MMM d, yyyy", "May 1, 2024"},
      {morning, "MMM dd, yyyy", "May 01, 2024"},
      {evening, "MMMM yyyy", "December 2024"},
      {morning, "HH:mm:ss", "09:05:07"},
      {morning, "yy", "24"},
      {morning, "'Day' d 'o''clock' h", "Day 1 o'clock 9"},
      {morning, "''", "'"},
  };
  for (const auto& [value, pattern, expected] : cases) EXPECT_EQ(formatDate(value, pattern), expected) << pattern;
}

TEST(DateFormat, RefusesUnknownLettersAndOpenQuotes) {
  EXPECT_THROW(DateFormat("yyyy-MM-dd Q"), std::invalid_argument);
  EXPECT_THROW(DateFormat("'open"), std::invalid_argument);
}

// Ties are judged on the decimal digits as written, not on the stored binary value: 1.005 is
// stored slightly below 1.005 but must still give 1.01. A negative that rounds to zero loses its
// sign, as -0.004 does.
TEST(NumberFormat, PatternsRoundHalfAwayFromZero) {
  const std::tuple<double, const char*, const char*> cases[] = {
      {1234567.891, "#,##0", "1,234,568"},  {999.5, "#,##0", "1,000"},
      {-999.5, "#,##0", "-1,000"},          {0.4, "#,##0", "0"},
      {12345.6, "#,##0.00", "12,345.60"},   {0.125, "#,##0.00", "0.13"},
      {1.005, "#,##0.00", "1.01"},          {2.675, "#,##0.00", "2.68"},
      {-0.005, "#,##0.00", "-0.01"},        {-0.004, "#,##0.00", "0.00"},
      {-12345.6, "#,##0.00", "-12,345.60"}, {999999.995, "#,##0.00", "1,000,000.00"},
      {1234.5, "#,##0.##", "1,234.5"},      {1234.0, "#,##0.##", "1,234"},
      {0.126, "#,##0.##", "0.13"},          {1e21, "#,##0", "1,000,000,000,000,000,000,000"},
      {1.5e-7, "#,##0.00", "0.00"},
  };
  for (const auto& [value, pattern, expected] : cases)
    EXPECT_EQ(formatNumber(value, pattern), expected) << value << " " << pattern;
  EXPECT_EQ(NumberFormat("#,##0").format(std::int64_t{-1234567}), "-1,234,567");
  // INT64_MIN has no positive counterpart in 64 bits, and a double could not hold all its digits,
  // so integers need their own careful path.
  EXPECT_EQ(NumberFormat("#,##0.00").format(INT64_MIN), "-9,223,372,036,854,775,808.00");
  // A required digit may not follow an optional one.
  EXPECT_THROW(NumberFormat("#,##0.0#0"), std::invalid_argument);
  EXPECT_THROW(NumberFormat("$#,##0"), std::invalid_argument);
}

TEST(NumberFormat, FixedRoundingAndMoney) {
  EXPECT_EQ(formatFixed(2.5, 0), "3");
  EXPECT_EQ(formatFixed(-2.5, 0), "-3");
  EXPECT_EQ(formatFixed(1234.5, 2), "1234.50");
  EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-0.125, 2), -0.13);
  // The defaults are MWK and two decimals; a minus sign goes after the currency code.
  EXPECT_EQ(formatMoney(1234.5), "MWK 1,234.50");
  EXPECT_EQ(formatMoney(-50, "USD", "#,##0"), "USD -50");
}

}  // namespace
}  // namespace platform
