#include "platform/json/nesting_limited_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string nested(std::size_t depth, char open, char close, const std::string& inner = "1") {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
  text += inner;
  text += std::string(depth, close);
  return text;
}

TEST(NestingLimitedParse, DeepDocumentsFailLikeMalformedOnesInsteadOfCrashingLater) {
  // 100,000 levels parse fine with the plain parser, and a copy or dump of the
  // value then overflows the stack.
  for (const auto& deep : {nested(100000, '[', ']'), nested(100000, '{', '}')}) {
    EXPECT_THROW(parseJson(deep), nlohmann::json::parse_error);
    EXPECT_FALSE(tryParseJson(deep));
    EXPECT_FALSE(tryParseOrderedJson(deep));
  }
  auto ok = parseJson(nested(kMaxJsonDepth, '[', ']'));
  EXPECT_EQ(ok.dump().size(), 2 * kMaxJsonDepth + 1);
  EXPECT_THROW(parseJson(nested(kMaxJsonDepth + 1, '[', ']')), nlohmann::json::parse_error);
  // Depth counts nesting, not siblings.
  std::string wide = "[" + std::string(200000, '[').substr(0, 0);
  for (int i = 0; i < 50000; ++i) wide += (i ? ",[1]" : "[1]");
  wide += "]";
  EXPECT_EQ(parseJson(wide).size(), 50000u);
}

TEST(NestingLimitedParse, OrdinaryErrorsAndValuesAreUnchanged) {
  EXPECT_EQ(parseJson(R"({"a":[1,{"b":null}],"c":"é"})"), nlohmann::json::parse(R"({"a":[1,{"b":null}],"c":"é"})"));
  EXPECT_EQ(parseJson("12"), 12);
  // The ordered form keeps members as they came.
  EXPECT_EQ(tryParseOrderedJson(R"({"b":1,"a":[2]})")->dump(), R"({"b":1,"a":[2]})");
  for (const char* bad : {"", "{", "[1,]", "{} x", "\"\xff\""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseJson(bad), nlohmann::json::parse_error);
    EXPECT_FALSE(tryParseJson(bad));
    EXPECT_FALSE(tryParseOrderedJson(bad));
  }
}

// Kept members come as the whole parse gives them (the last of a repeated
// key); the others are read as strictly, nested or malformed, and never kept.
TEST(NestingLimitedParse, MembersAreThoseOfTheWholeValue) {
  const std::set<std::string, std::less<>> keep = {"id", "name", "tags"};
  const char* texts[] = {
      R"({"id":1,"notes":"x","name":"Ama"})",
      R"({"history":{"calls":[1,{"name":"not this"},[[]]]},"name":"Ama","tags":[{"name":"layers"}]})",
      R"({"name":"first","extra":[{"id":9}],"name":"last"})",
      R"({"id":{"nested":{"id":2}},"other":null,"x":true,"y":1.5,"z":-3})",
      R"({})",
      R"([{"id":1}])",
      R"("text")",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    nlohmann::json want = *tryParseJson(text);
    if (want.is_object())
      for (auto it = want.begin(); it != want.end();) it = keep.count(it.key()) ? std::next(it) : want.erase(it);
    EXPECT_EQ(tryParseJsonMembers(text, keep), want);
  }
  for (const auto& bad : {std::string(R"({"id":1,"notes":[1,]})"), std::string(R"({"notes":{"a" 1},"id":1})"),
                          R"({"id":1,"deep":)" + nested(kMaxJsonDepth, '[', ']') + "}", std::string(R"({"id":1)")}) {
    SCOPED_TRACE(bad.substr(0, 40));
    EXPECT_FALSE(tryParseJsonMembers(bad, keep));
    EXPECT_FALSE(tryParseJson(bad));
  }
  const std::string deepest = R"({"deep":)" + nested(kMaxJsonDepth - 1, '[', ']') + "}";
  EXPECT_EQ(tryParseJsonMembers(deepest, keep), nlohmann::json::object());
}

}  // namespace
}  // namespace platform
