/*
 * Checks, with tables of inputs and exact results, how a base address, path and query are joined
 * into one URL and how file names are cleaned for use in a header.
 */
#include "platform/http/url_encoding.h"

#include <gtest/gtest.h>

namespace platform::http {
namespace {

TEST(UrlEncoding, BuildsUrlsFromBasePathAndQuery) {
  struct Case {
    std::string base, path;
    QueryParams query;
    std::string want;
  } cases[] = {
      {"http://h:1/api/v1", "/farms", {}, "http://h:1/api/v1/farms"},
      {"http://h:1/api/v1/", "/farms", {}, "http://h:1/api/v1/farms"},
      {"http://h:1/api/v1", "farms", {}, "http://h:1/api/v1/farms"},
      {"http://h:1/api/v1", "https://cdn.example/x.png", {}, "https://cdn.example/x.png"},
      {"http://h:1", "/s", {{"q", "a b&c"}}, "http://h:1/s?q=a%20b%26c"},
      {"http://h:1", "/s?page=2", {{"k", "x=y+z#"}}, "http://h:1/s?page=2&k=x%3Dy%2Bz%23"},
      {"http://h:1", "/s", {{"tag", "a"}, {"tag", "b"}, {"ü", "é"}}, "http://h:1/s?tag=a&tag=b&%C3%BC=%C3%A9"},
  };
  // A path that already has a query is extended with an ampersand: "/s?page=2" plus k gives
  // "/s?page=2&k=...". An absolute path ignores the base.
  for (const auto& c : cases) EXPECT_EQ(buildUrl(c.base, c.path, c.query), c.want) << c.path;
}

TEST(UrlEncoding, FileNamesCannotBreakOutOfTheirHeader) {
  EXPECT_EQ(safeFileName("x\"y\r\n.jpg"), "x_y__.jpg");
  EXPECT_EQ(safeFileName("a\\b/c;d.png"), "a_b_c_d.png");
  EXPECT_EQ(safeFileName("photo 1.jpg"), "photo 1.jpg");
  // Names that are empty or only dots fall back to "file".
  EXPECT_EQ(safeFileName(".."), "file");
  EXPECT_EQ(safeFileName(""), "file");
}

}  // namespace
}  // namespace platform::http
