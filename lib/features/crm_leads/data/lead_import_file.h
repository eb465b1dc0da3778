#pragma once
// The CSV file of a lead import, read and checked on the device before it is
// uploaded: the bytes become UTF-8 text (UTF-8 with or without a byte-order
// mark, anything else read as Windows-1252, what spreadsheets on Windows
// save), and a file the back end could only refuse whole (too large, no
// "name" column, no rows, a quote never closed) is refused here with a
// message that says what to change. Row by row checks stay the back end's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/file_pick.h"
#include "engine/async/task.h"

namespace hub::crm_leads {

inline constexpr std::uint64_t kMaxLeadImportBytes = 5'242'880;
inline constexpr const char* kLeadImportColumns =
    "Columns: name (required), phone, email, company, source, stage, tags, notes.";
inline constexpr const char* kLeadImportTooLarge =
    "The file is larger than 5 MB. Split it and import the parts one by one.";
inline constexpr const char* kLeadImportNoRows = "The file has no rows to import.";

struct CsvRecord {
  int line = 0;  // where the record starts, counting from 1
  std::vector<std::string> cells;
};

struct CsvReading {
  std::vector<CsvRecord> records;
  // The line of a quote still open at the end of the text.
  std::optional<int> unclosedQuoteLine;
};

// RFC 4180 records: a cell that starts with a quote may hold commas, line
// breaks and "" for one quote; a quote inside an unquoted cell is an ordinary
// character. Lines end at CR LF, LF or a lone CR; blank lines are skipped.
CsvReading readCsvRecords(std::string_view text);

// The file's text as UTF-8: a leading byte-order mark dropped, and bytes that
// are not valid UTF-8 read as Windows-1252.
std::string leadImportText(const std::vector<std::uint8_t>& bytes);

// Why the text cannot be imported at all, or none.
std::optional<std::string> leadImportProblem(std::string_view text);

// The text of the bytes once every check passes; std::runtime_error with the
// problem otherwise.
std::string checkedLeadImportText(const std::vector<std::uint8_t>& bytes);

// Refuses a file above the limit before reading it, then reads, decodes and
// checks it away from the UI thread.
engine::Task<std::string> readLeadImportFile(PickedFile file);

}  // namespace hub::crm_leads
