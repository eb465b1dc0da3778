#pragma once
// Comma-separated records as RFC 4180 has them: a quoted cell may hold
// commas, line breaks and "" for one quote; lines end at CR LF, LF or a lone
// CR; a UTF-8 byte-order mark is skipped. Unquoted cells lose the blanks and
// tabs around them, blank lines between records are skipped, and a quote
// inside an unquoted cell is an ordinary character. Each record keeps the
// line it starts on, so that an import can say which line to change.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CsvRecord {
  int line = 0;  // counting from 1
  std::vector<std::string> cells;
};

struct CsvReading {
  std::vector<CsvRecord> records;
  // More records follow the last one kept: the text is past the caller's
  // limit, and what follows was not read.
  bool pastLimit = false;
  // Why the text stops reading where it does ("Line 7 opens a quote that is
  // never closed"); the records before it are kept.
  std::optional<std::string> problem;
};

// Reads `text` (UTF-8) up to `maxRecords` records.
CsvReading readCsv(std::string_view text, std::size_t maxRecords = std::numeric_limits<std::size_t>::max());

// "Line <n> <rest>": the one shape of a problem found on a line.
std::string csvLineProblem(int line, std::string_view rest);

// "Line 3 has 6 values; quote <what> that holds a comma", with the header's
// count when there is one: a record with more cells than its line allows.
std::string csvTooManyValues(const CsvRecord& record, std::optional<std::size_t> headerCells, std::string_view what);

// The line (counting from 1) that holds the byte at `offset`.
int csvLineAt(std::string_view text, std::size_t offset);

}  // namespace platform
