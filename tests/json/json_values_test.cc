/*
 * Checks the conversions from loosely typed JSON to C++ values, the helpers that reach into nested
 * documents, and the number parsers for text. Most of them return nullopt for input they cannot
 * read. The exceptions are asFlagLenient, which gives false, textAsReceived, which always has some
 * text, and objectAt and arrayAt, which give empty containers. Tables drive most tests, and each
 * row prints its input on failure.
 */
#include "platform/json/json_values.h"

#include <gtest/gtest.h>

#include "platform/json/number_text.h"

namespace platform {
namespace {

// One row of the two integer tables; an expected nullopt means that the value must be refused.
struct IntCase {
  Json value;
  std::optional<std::int64_t> expected;
};

// Numbers are treated more loosely than text: the real 12.0 gives 12, but the text "12.0" gives
// nothing. 18446744073709551615 lies above the int64 range and must be refused, not wrapped to -1.
TEST(AsInt, ReadsIntegersIntegralRealsAndNumericText) {
  const IntCase cases[] = {
      {12, 12},
      {-7, -7},
      {12.0, 12},
      {12.5, std::nullopt},
      {1e300, std::nullopt},
      {18446744073709551615ull, std::nullopt},
      {"12", 12},
      {" 12 ", 12},
      {"12.0", std::nullopt},
      {"1e3", std::nullopt},
      {"-3", -3},
      {"12a", std::nullopt},
      {"12.5", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {true, std::nullopt},
      {nullptr, std::nullopt},
      {Json::array({1}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(asInt(c.value), c.expected) << c.value.dump();
}

// Only JSON reals are cut, and towards zero, so -2.5 gives -2 where rounding down would give -3.
// Text keeps the strict rule, and 1e300 needs a range check because casting it to an integer is
// undefined.
TEST(AsIntTruncating, TruncatesRealsTowardsZeroAndOtherwiseReadsAsAsInt) {
  const IntCase cases[] = {
      {3.9, 3},
      {-2.5, -2},
      {0.4, 0},
      {1e300, std::nullopt},
      {"42", 42},
      {"3.9", std::nullopt},
      {"abc", std::nullopt},
      {true, std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(asIntTruncating(c.value), c.expected) << c.value.dump();
}

// A number is true when it is not zero. The 0.5 row guards against converting to an integer first,
// which would make it false.
TEST(AsFlagLenient, NumbersAndTrueOrOneTextAreTrue) {
  const std::pair<Json, bool> cases[] = {
      {true, true},
      {false, false},
      {2, true},
      {0, false},
      {0.5, true},
      {"TRUE", true},
      {"1", true},
      {"yes", false},
      {"0", false},
      {nullptr, false},
      {Json::object(), false},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(asFlagLenient(value), expected) << value.dump();
}

TEST(AsDouble, ReadsNumbersAndNumericTextOnly) {
  EXPECT_EQ(asDouble(Json(3)), 3.0);
  EXPECT_EQ(asDouble(Json(1500.5)), 1500.5);
  EXPECT_EQ(asDouble(Json("2.25")), 2.25);
  EXPECT_EQ(asDouble(Json("nan")), std::nullopt);
  EXPECT_EQ(asDouble(Json("1,5")), std::nullopt);
  EXPECT_EQ(asDouble(Json(false)), std::nullopt);
  EXPECT_EQ(asDouble(Json()), std::nullopt);
}

// Text comes back without quotes and with its blanks kept, null becomes empty text, and containers
// become compact JSON.
TEST(TextAsReceived, KeepsTheWireForm) {
  const std::pair<Json, std::string> cases[] = {
      {12, "12"},    {12.0, "12.0"}, {1500.5, "1500.5"},
      {0.1, "0.1"},  {-0.5, "-0.5"}, {"as is ", "as is "},
      {nullptr, ""}, {true, "true"}, {Json::array({1, "a"}), "[1,\"a\"]"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(textAsReceived(value), text) << value.dump();
  EXPECT_EQ(asString(Json(12.0)), "12.0");
  // asString returns nothing for null and objects, where textAsReceived would return text.
  EXPECT_EQ(asString(Json()), std::nullopt);
  EXPECT_EQ(asString(Json::object()), std::nullopt);
}

TEST(NestedGetters, MissingStepsAndWrongTypesGiveNothing) {
  const Json doc = Json::parse(R"({"farm":{"stats":{"count":"4","ok":true}},"items":[1],"name":7})");
  // Stops the test here if the path is broken, because the next line dereferences a pointer found
  // along the same path.
  ASSERT_NE(memberAt(doc, {"farm", "stats", "count"}), nullptr);
  EXPECT_EQ(intAt(*memberAt(doc, {"farm", "stats"}), "count"), 4);
  EXPECT_EQ(memberAt(doc, {"farm", "nope", "count"}), nullptr);
  EXPECT_EQ(memberAt(doc, {"items", "0"}), nullptr);  // arrays are not walked by key
  EXPECT_EQ(member(Json("text"), "a"), nullptr);
  EXPECT_EQ(boolAt(objectAt(objectAt(doc, "farm"), "stats"), "ok"), true);
  EXPECT_EQ(boolAt(doc, "name"), std::nullopt);
  // stringAt turns the number 7 into text, while boolAt above does not take it as a flag.
  EXPECT_EQ(stringAt(doc, "name"), "7");
  // A member of the wrong type yields an empty object, so chained calls like the one above need no
  // check at each step.
  EXPECT_TRUE(objectAt(doc, "items").empty());
  EXPECT_TRUE(objectAt(doc, "items").is_object());
  EXPECT_EQ(arrayAt(doc, "items").size(), 1u);
  EXPECT_TRUE(arrayAt(doc, "farm").is_array());
  EXPECT_EQ(doubleAt(doc, "missing"), std::nullopt);
}

// This is narrower than strtod, which also takes hexadecimal, infinity and NaN. Too large a value
// is refused (1e999), but one too small to represent becomes 0 (1e-400).
TEST(ParseNumber, AcceptsPlainDecimalsOnly) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12", 12},
      {"-3.5", -3.5},
      {"+2", 2},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {" 12 ", 12},
      {"\t7\n", 7},
      {"1e-400", 0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"inf", std::nullopt},
      {"Infinity", std::nullopt},
      {"-inf", std::nullopt},
      {"NaN", std::nullopt},
      {"0x1A", std::nullopt},
      {"1,000", std::nullopt},
      {"1e", std::nullopt},
      {"1e999", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseNumber(text), expected) << '"' << text << '"';
  // Surrounding blanks are accepted by default; Blanks::Refuse turns that off.
  EXPECT_EQ(parseNumber(" 12 ", Blanks::Refuse), std::nullopt);
  EXPECT_EQ(parseNumber("12", Blanks::Refuse), 12);
}

// Both ends of the int64 range must parse. The negative end reaches one further than the positive,
// so reading the digits as a positive int64 and negating would lose INT64_MIN.
TEST(ParseInteger, DigitsOnlyWithinRange) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"0", 0},
      {"-12", -12},
      {"+5", 5},
      {" 9 ", 9},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"12.0", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseInteger(text), expected) << '"' << text << '"';
  EXPECT_EQ(parseInteger(" 9", Blanks::Refuse), std::nullopt);
}

TEST(ShortestText, RoundTrips) {
  EXPECT_EQ(shortestText(0.1), "0.1");
  EXPECT_EQ(shortestText(1.005), "1.005");
  // The ".0" is dropped here, unlike in textAsReceived.
  EXPECT_EQ(shortestText(12.0), "12");
  // The comparison is exact on purpose: the text must carry enough digits to restore the very same
  // double.
  EXPECT_EQ(*parseNumber(shortestText(2.0 / 3.0)), 2.0 / 3.0);
}

}  // namespace
}  // namespace platform
