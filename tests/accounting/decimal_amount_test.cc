/*
 * Pins down how exact decimal money behaves: which texts and JSON values are accepted, that
 * arithmetic loses nothing, and how amounts are written back. Accepted input becomes a
 * DecimalAmount, goes through operators or rounding, and is compared as text, so a binary
 * floating-point error anywhere would show up in the digits. Refused input comes back as an empty
 * optional, while results that grow too wide throw. Most tests are tables whose failure message
 * prints the input text. The tests share no state and can run in any order.
 */
#include "core/utils/decimal_amount.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hub {
namespace {

// Shorthand for texts that must parse. A refused text is recorded as a failure but does not stop
// the caller, which then goes on with zero, so later mismatches in the same test may just follow
// from the first one.
DecimalAmount amount(const char* text) {
  auto value = DecimalAmount::parse(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(DecimalAmount());
}

TEST(DecimalAmount, ReadsTypedTextByTheNumberGrammar) {
  struct Case {
    const char* text;
    std::optional<const char*> exact;  // none: refused
  } cases[] = {
      {"12", "12"},          {" 12.50 ", "12.5"},   {"-3.5", "-3.5"},        {".5", "0.5"},
      {"5.", "5"},           {"+7", "7"},           {"1e3", "1000"},         {"1.25E-2", "0.0125"},
      {"0.000", "0"},        {"-0", "0"},           {"100.004", "100.004"},  {"1234567890123.45", "1234567890123.45"},
      {"", std::nullopt},    {"12a", std::nullopt}, {"1,000", std::nullopt}, {"16,5", std::nullopt},
      {"inf", std::nullopt}, {"NaN", std::nullopt}, {"0x1A", std::nullopt},  {"1 2", std::nullopt},
      {"-", std::nullopt},   {"1e", std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = DecimalAmount::parse(c.text);
    // Refused rows must leave the loop here, because the checks below dereference both optionals.
    if (!c.exact) {
      EXPECT_FALSE(value) << c.text;
      continue;
    }
    ASSERT_TRUE(value) << c.text;
    // The exact text is normalised: no trailing zeros, no plus sign, no exponent and no negative
    // zero. So "1.25E-2" gives "0.0125" and "-0" gives "0".
    EXPECT_EQ(value->exactText(), *c.exact) << c.text;
  }
}

TEST(DecimalAmount, ReadsJsonNumbersFromTheirShortestText) {
  // 250.4 has no exact binary form. Going through the shortest text that identifies the double
  // gives back the digits that were typed instead of a long binary expansion.
  EXPECT_EQ(DecimalAmount::fromJson(nlohmann::json(250.4))->exactText(), "250.4");
  EXPECT_EQ(DecimalAmount::fromJson(nlohmann::json(0.1))->exactText(), "0.1");
  EXPECT_EQ(DecimalAmount::fromJson(nlohmann::json(1500))->exactText(), "1500");
  EXPECT_EQ(DecimalAmount::fromJson(nlohmann::json(999999999999999u))->exactText(), "999999999999999");
  EXPECT_EQ(DecimalAmount::fromJson(nlohmann::json("16.5"))->exactText(), "16.5");
  EXPECT_FALSE(DecimalAmount::fromJson(nlohmann::json()));
  EXPECT_FALSE(DecimalAmount::fromJson(nlohmann::json(true)));
  EXPECT_FALSE(DecimalAmount::fromJson(nlohmann::json("abc")));
  const nlohmann::json notANumber = "x";
  // A null pointer and a text that is no number both count as zero here. A number that is too
  // large is treated differently: it throws, as the range test below shows.
  EXPECT_TRUE(DecimalAmount::fromJsonOrZero(nullptr).isZero());
  EXPECT_TRUE(DecimalAmount::fromJsonOrZero(&notANumber).isZero());
}

TEST(DecimalAmount, ArithmeticIsExact) {
  EXPECT_EQ(amount("0.1") + amount("0.2"), amount("0.3"));
  EXPECT_EQ((amount("0.3") - amount("0.1") - amount("0.2")).fixed(2), "0.00");
  EXPECT_TRUE((amount("0.3") - amount("0.1") - amount("0.2")).isZero());
  EXPECT_EQ((amount("100.004") - amount("100")).exactText(), "0.004");
  EXPECT_EQ((amount("19.99") * amount("3")).exactText(), "59.97");
  // A percentage: 16.5 becomes 0.165, and 0.165 times 200 is exactly 33.
  EXPECT_EQ((amount("16.5").dividedBy100() * amount("200")).exactText(), "33");
  EXPECT_EQ(amount("-5").abs(), amount("5"));
  // The operands have different numbers of decimals, so they must be compared by value. Comparing
  // bare digits would put 100009 above 10001.
  EXPECT_LT(amount("100.009"), amount("100.01"));
  EXPECT_GT(amount("0.01"), DecimalAmount());
  EXPECT_EQ(amount("1.50"), amount("1.5"));
  DecimalAmount sum;
  for (int i = 0; i < 10; ++i) sum += amount("0.1");
  EXPECT_EQ(sum, DecimalAmount::fromInteger(1));
  DecimalAmount mixed = amount("0.25");
  // 0.25 + 3 + 1.5 + 0.05 - 10 is -5.20, written "-5.2". The addends have fewer, equal and more
  // significant decimals than the running sum.
  for (const char* a : {"3", "1.5", "0.05", "-10"}) mixed += amount(a);
  EXPECT_EQ(mixed.exactText(), "-5.2");
  const auto wide = amount("999999999999999");
  // Sums and products may go past the fifteen digits allowed for input. The square has 30 digits
  // and the factor 100000000 adds 8 more.
  const auto huge = wide * wide * amount("100000000");  // 38 digits
  EXPECT_THROW(huge + huge, std::overflow_error);
  EXPECT_THROW(huge * wide, std::overflow_error);
  DecimalAmount growing = huge;
  EXPECT_THROW(growing += huge, std::overflow_error);
  DecimalAmount cents = amount("0.01");
  // Here the value itself would fit, but the two decimals of 0.01 would bring the sum to 40
  // digits. The next line shows that a failed += leaves its left side as it was.
  EXPECT_THROW(cents += huge, std::overflow_error);
  EXPECT_EQ(cents, amount("0.01"));
}

// Only what can be written back exactly and sent as a number that prints
// back as typed is read; the rest is refused at once, as too large.
TEST(DecimalAmount, RefusesAmountsBeyondFifteenDigits) {
  struct Case {
    const char* text;
    bool read;
  } cases[] = {
      {"999999999999999", true},
      {"-999999999999999", true},
      {"1234567890123.45", true},
      {"0.000000000000001", true},
      {"1e14", true},
      {"100.350000000000000000", true},
      {"1e37", false},
      {"99999999999999999999999999999999999999", false},
      {"99999999999999999999.99", false},
      {"1000000000000000", false},
      {"999999999999999.9", false},
      {"0.1234567890123456", false},
      {"1e-16", false},
      {"-1e15", false},
  };
  // Both sides of the decimal point count: 999999999999999.9 has sixteen digits and 1e-16 needs
  // sixteen decimals, so both are refused. Trailing zeros do not count, which is why
  // 100.350000000000000000 is read.
  for (const auto& c : cases) {
    const auto value = DecimalAmount::parse(c.text);
    EXPECT_EQ(value.has_value(), c.read) << c.text;
    // For a well-formed number, tooLarge is the exact opposite of being read. For text that is no
    // number both are false, so a caller can tell the two refusals apart.
    EXPECT_EQ(DecimalAmount::tooLarge(c.text), !c.read) << c.text;
    if (!value) continue;
    // The amount goes out as JSON text and comes back through a double. Fifteen significant digits
    // survive that trip, which is the reason for the limit.
    EXPECT_EQ(*DecimalAmount::fromJson(nlohmann::json::parse(value->toJson().dump())), *value) << c.text;
    EXPECT_NO_THROW(value->grouped(2)) << c.text;
  }
  EXPECT_FALSE(DecimalAmount::tooLarge("abc"));
  EXPECT_FALSE(DecimalAmount::tooLarge(""));

  const nlohmann::json sent = nlohmann::json::parse("1e37"), sentText = "99999999999999999999.99";
  EXPECT_FALSE(DecimalAmount::fromJson(sent));
  // Turning an oversized amount into zero would silently change a balance, so this variant throws,
  // for a JSON number and for a JSON string alike.
  EXPECT_THROW(DecimalAmount::fromJsonOrZero(&sent), AmountOutOfRangeError);
  EXPECT_THROW(DecimalAmount::fromJsonOrZero(&sentText), AmountOutOfRangeError);
  EXPECT_FALSE(DecimalAmount::fromDouble(1e20));
  EXPECT_EQ(DecimalAmount::fromDouble(2.15)->exactText(), "2.15");
}

TEST(DecimalAmount, RoundsToCentsHalfAwayFromZero) {
  struct Case {
    const char* value;
    const char* cents;
  } cases[] = {{"4.235", "4.24"},  {"-4.235", "-4.24"}, {"9031.075", "9031.08"},
               {"4.2349", "4.23"}, {"7", "7"},          {"0.004", "0"}};
  // roundedTo gives an amount, not a padded text, so 7 stays "7" and 0.004 becomes "0". The
  // negative row shows the direction: -4.235 goes to -4.24, away from zero.
  for (const auto& c : cases) EXPECT_EQ(amount(c.value).roundedTo(2).exactText(), c.cents) << c.value;
}

TEST(DecimalAmount, RoundsHalfAwayFromZeroOnlyInText) {
  struct Case {
    const char* value;
    int decimals;
    bool grouped;
    const char* text;
  } cases[] = {
      {"12345.6", 2, true, "12,345.60"},
      {"-1200", 2, true, "-1,200.00"},
      {"0", 2, true, "0.00"},
      {"350.4", 0, true, "350"},
      {"350.5", 0, true, "351"},
      {"-350.5", 0, true, "-351"},
      {"1234567.891", 2, true, "1,234,567.89"},
      {"100.004", 2, false, "100.00"},
      {"0.005", 2, false, "0.01"},
      {"-0.005", 2, false, "-0.01"},
      {"-0.004", 2, false, "0.00"},
      {"999.995", 2, true, "1,000.00"},
      {"0.5", 0, false, "1"},
      {"2.675", 2, false, "2.68"},
      {"7", 3, false, "7.000"},
  };
  for (const auto& c : cases) {
    const auto v = amount(c.value);
    // Rounding comes before grouping and the sign: 999.995 carries over to "1,000.00", and -0.004
    // loses its minus to become "0.00". The double nearest to 2.675 lies just below it and would
    // give 2.67; the exact value gives 2.68.
    EXPECT_EQ(c.grouped ? v.grouped(c.decimals) : v.fixed(c.decimals), c.text) << c.value;
  }
}

TEST(DecimalAmount, IsSentAsTheJsonNumberOfTheTypedValue) {
  EXPECT_EQ(amount("16.5").toJson().dump(), "16.5");
  EXPECT_EQ(amount("0.1").toJson().dump(), "0.1");
  // Compared as JSON values, because 100 and 100.0 are equal there though their texts differ.
  EXPECT_EQ(amount("100").toJson(), nlohmann::json(100));
  EXPECT_TRUE(amount("100").toJson().is_number());
}

}  // namespace
}  // namespace hub
