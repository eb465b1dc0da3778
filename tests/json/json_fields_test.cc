/*
 * Checks the two families of field readers against one shared, constant record. Required readers
 * throw JsonFieldError when a field is absent or of the wrong type, while optional ones return
 * nothing or the caller's fallback. The record pairs good values with near misses, such as 12,
 * 12.0 and "12", to show where each reader draws its line.
 */
#include "platform/json/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

const Json kRecord = Json::parse(R"({
  "name": "Layer house", "count": 12, "whole_real": 12.0, "count_text": "12", "weight": 1.5,
  "active": true, "created_at": "2024-05-01T06:30:00Z", "day": "2024-05-01", "empty": null,
  "bad_date": "2024-02-30"
})");

TEST(RequiredFields, ReadPresentMembersOfTheirType) {
  EXPECT_EQ(requiredText(kRecord, "name"), "Layer house");
  EXPECT_EQ(requiredInt(kRecord, "count"), 12);
  // A real without a fraction counts as an integer; 1.5 is refused in the next test.
  EXPECT_EQ(requiredInt(kRecord, "whole_real"), 12);
  EXPECT_EQ(requiredReal(kRecord, "count"), 12.0);
  EXPECT_EQ(requiredReal(kRecord, "weight"), 1.5);
  EXPECT_TRUE(requiredFlag(kRecord, "active"));
  EXPECT_EQ(requiredDate(kRecord, "created_at"), DateTime::utc(2024, 5, 1, 6, 30));
  EXPECT_EQ(requiredDate(kRecord, "day"), DateTime::local(2024, 5, 1));
}

// A null member is reported as missing, not as a wrong type. Numeric text is refused here,
// although optionalInt accepts it.
TEST(RequiredFields, MissingOrWrongTypeThrowsOneErrorNamingTheKey) {
  using Reader = std::function<void(const Json&, std::string_view)>;
  const std::vector<std::tuple<Reader, std::string, std::string>> cases = {
      {[](auto& j, auto k) { requiredText(j, k); }, "absent", "field \"absent\" is missing"},
      {[](auto& j, auto k) { requiredText(j, k); }, "empty", "field \"empty\" is missing"},
      {[](auto& j, auto k) { requiredText(j, k); }, "count", "field \"count\" is not text"},
      {[](auto& j, auto k) { requiredInt(j, k); }, "count_text", "field \"count_text\" is not an integer"},
      {[](auto& j, auto k) { requiredInt(j, k); }, "weight", "field \"weight\" is not an integer"},
      {[](auto& j, auto k) { requiredReal(j, k); }, "name", "field \"name\" is not a number"},
      {[](auto& j, auto k) { requiredFlag(j, k); }, "count", "field \"count\" is not a flag"},
      {[](auto& j, auto k) { requiredDate(j, k); }, "bad_date", "field \"bad_date\" is not a date"},
      {[](auto& j, auto k) { requiredDate(j, k); }, "count", "field \"count\" is not a date"},
  };
  for (const auto& [read, key, message] : cases) {
    try {
      read(kRecord, key);
      // Records the failure and lets the remaining rows run. An exception of another type is not
      // caught below and fails the test.
      ADD_FAILURE() << key << " did not throw";
    } catch (const JsonFieldError& e) {
      EXPECT_EQ(e.key(), key);
      EXPECT_STREQ(e.what(), message.c_str());
    }
  }
  // A value that is not an object has no members, and must raise the same error type as an absent
  // key.
  EXPECT_THROW(requiredText(Json::array(), "name"), JsonFieldError);
}

TEST(OptionalFields, GiveNothingOrTheFallbackInsteadOfThrowing) {
  EXPECT_EQ(optionalText(kRecord, "count"), std::nullopt);
  EXPECT_EQ(optionalText(kRecord, "empty"), std::nullopt);
  // The optional number readers also take numeric text, but optionalText does not turn the number
  // 12 into text.
  EXPECT_EQ(optionalInt(kRecord, "count_text"), 12);
  EXPECT_EQ(optionalInt(kRecord, "weight"), std::nullopt);
  EXPECT_EQ(optionalReal(kRecord, "count_text"), 12.0);
  EXPECT_EQ(optionalFlag(kRecord, "name"), std::nullopt);
  EXPECT_EQ(optionalDate(kRecord, "bad_date"), std::nullopt);
  EXPECT_EQ(optionalDate(kRecord, "day"), DateTime::local(2024, 5, 1));
  EXPECT_EQ(textOr(kRecord, "absent", "customer"), "customer");
  EXPECT_TRUE(flagOr(kRecord, "absent", true));
  // The fallback also covers a document that is not an object at all.
  EXPECT_EQ(intOr(Json("not an object"), "count", -1), -1);
  EXPECT_EQ(realOr(kRecord, "weight", 0), 1.5);
  EXPECT_EQ(optionalAsReceived(kRecord, "weight"), "1.5");
  EXPECT_EQ(optionalAsReceived(kRecord, "count_text"), "12");
  // The ".0" survives, so the text matches what was sent and not merely its value.
  EXPECT_EQ(optionalAsReceived(kRecord, "whole_real"), "12.0");
  EXPECT_EQ(optionalAsReceived(kRecord, "empty"), std::nullopt);
  EXPECT_EQ(optionalAsReceived(kRecord, "absent"), std::nullopt);
}

}  // namespace
}  // namespace platform
