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

}  // namespace
}  // namespace platform
