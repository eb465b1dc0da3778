#include "platform/http/content_type.h"

#include <gtest/gtest.h>

namespace platform::http {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

const std::string kPngStart = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);
const std::string kJpegStart = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);

// What a file holds names its type before its name does; text of no known
// kind is told by its name; nothing known gives the caller's default.
TEST(ContentType, TheBytesNameTheTypeThenTheNameThenTheDefault) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* fallback;
    const char* expected;
  } cases[] = {
      {"receipt.png", kPngStart, kUnknownContentType, "image/png"},
      {"receipt.jpg", kPngStart, kUnknownContentType, "image/png"},  // the name is wrong
      {"", kJpegStart, kUnknownContentType, "image/jpeg"},
      {"scan", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", kUnknownContentType, "application/pdf"},
      {"leads.csv", "name,phone\nChikondi,0999\n", kUnknownContentType, "text/csv"},
      {"", std::string("\x01\x02\x03\xFE\xFD\x00\x07", 7), kUnknownContentType, kUnknownContentType},
      {"", "", "image/jpeg", "image/jpeg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " → " + c.expected);
    EXPECT_EQ(contentTypeOf(c.name, bytesOf(c.bytes), c.fallback), c.expected);
  }
}

}  // namespace
}  // namespace platform::http
