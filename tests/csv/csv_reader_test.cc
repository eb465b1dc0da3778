// CSV records with their lines, and the bytes of a chosen file read as text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/csv/csv_reader.h"
#include "platform/csv/csv_text.h"

namespace platform {
namespace {

using Cells = std::vector<std::string>;

TEST(CsvReader, RecordsCellsAndTheLinesTheyStartOn) {
  struct Case {
    std::string text;
    std::vector<std::pair<int, Cells>> records;
    std::string problem;
  } cases[] = {
      {"a, b ,c", {{1, {"a", "b", "c"}}}, ""},
      {"2026-01-03,\"Feed, maize\",-750.50", {{1, {"2026-01-03", "Feed, maize", "-750.50"}}}, ""},
      {"\"Say \"\"hi\"\"\",1", {{1, {"Say \"hi\"", "1"}}}, ""},
      {"a\r\n\r\n  \nb,c\r\n", {{1, {"a"}}, {4, {"b", "c"}}}, ""},
      {"\xEF\xBB\xBFname\nAma", {{1, {"name"}}, {2, {"Ama"}}}, ""},
      {"\"two\r\nlines\",x\nnext\rlast", {{1, {"two\r\nlines", "x"}}, {3, {"next"}}, {4, {"last"}}}, ""},
      {"it\"s,2", {{1, {"it\"s", "2"}}}, ""},  // a quote inside a cell is a character
      {" \"x\" ,y", {{1, {"x", "y"}}}, ""},
      {"a,,", {{1, {"a", "", ""}}}, ""},
      {"ok\n\"open,1\nnext", {{1, {"ok"}}}, "Line 2 opens a quote that is never closed"},
      {"a\nb\n\xE9\nc", {{1, {"a"}}, {2, {"b"}}}, "Line 3 is not valid UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CsvReading reading = readCsv(c.text);
    ASSERT_EQ(reading.records.size(), c.records.size());
    for (size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(reading.records[i].line, c.records[i].first);
      EXPECT_EQ(reading.records[i].cells, c.records[i].second);
    }
    EXPECT_EQ(reading.problem.value_or(""), c.problem);
    EXPECT_FALSE(reading.pastLimit);
  }
}

TEST(CsvReader, StopsOnceThereAreMoreRecordsThanTheLimit) {
  EXPECT_FALSE(readCsv("a\nb\nc\n", 3).pastLimit);
  // The line after the limit is not read, so what follows cannot hold it up.
  const CsvReading over = readCsv("a\nb\n\nc\n\"never closed\n", 2);
  EXPECT_TRUE(over.pastLimit);
  EXPECT_EQ(over.records.size(), 2u);
  EXPECT_FALSE(over.problem);
}

TEST(CsvReader, TooManyValuesNamesTheLineAndWhatToQuote) {
  const CsvReading reading = readCsv("h1,h2\n\n1,2,3");
  EXPECT_EQ(csvTooManyValues(reading.records[1], std::nullopt, "an amount or memo"),
            "Line 3 has 3 values; quote an amount or memo that holds a comma");
  EXPECT_EQ(csvTooManyValues(reading.records[1], 2, "a value"),
            "Line 3 has 3 values but the header names 2; quote a value that holds a comma");
}

TEST(CsvText, FilesAreReadAsUtf8OrRefusedWithWhatToDo) {
  const std::string saveAsUtf8 = " Save it as CSV UTF-8 and choose it again.";
  struct Case {
    std::string bytes;
    std::string text;     // when read
    std::string refused;  // otherwise
  } cases[] = {
      {"name,phone\r\nAma,0999\r\n", "name,phone\r\nAma,0999\r\n", ""},
      {"\xEF\xBB\xBFname\n\xC5\xB4oyera\n", "name\n\xC5\xB4oyera\n", ""},
      // No UTF-8 sequence at all: the Windows code page.
      {"name\nCaf\xE9\n\x93Quoted\x94\n", "name\nCaf\xC3\xA9\n\xE2\x80\x9CQuoted\xE2\x80\x9D\n", ""},
      {"\xC3\x28", "\xC3\x83(", ""},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", ""},  // a surrogate is no UTF-8
      // UTF-16 with its mark, either byte order.
      {std::string("\xFF\xFEn\0a\0m\0e\0\n\0\x74\x01o\0", 16), "name\n\xC5\xB4o", ""},
      {std::string("\xFE\xFF\0n\0a\0m\0e", 10), "name", ""},
      {std::string("\xFF\xFEn\0\x00\xD8", 6), "",
       "The file is marked as UTF-16 text but does not read as such." + saveAsUtf8},
      // UTF-8 with one stray byte: refused by line rather than garbled.
      {"name\nChikondi Ph\xC3\xADr\xC3\xAD\nBanda\xA0\n", "",
       "Line 3 holds a byte that is not UTF-8 text." + saveAsUtf8},
      {"\xEF\xBB\xBFname\n\xE9", "", "Line 2 holds a byte that is not UTF-8 text." + saveAsUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    if (c.refused.empty()) {
      EXPECT_EQ(csvTextFromBytes(c.bytes), c.text);
      continue;
    }
    try {
      csvTextFromBytes(c.bytes);
      ADD_FAILURE() << "read";
    } catch (const CsvTextError& e) {
      EXPECT_EQ(e.what(), c.refused);
    }
  }
}

}  // namespace
}  // namespace platform
