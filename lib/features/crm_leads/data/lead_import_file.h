#pragma once
// The CSV file of a lead import, read and checked on the device before it is
// uploaded: the bytes become UTF-8 text (UTF-8, UTF-16 with its mark, or the
// Windows code page spreadsheets on Windows save), and a file the back end
// could only refuse whole (too large, not readable as text, no "name"
// column, no rows, a quote never closed, a line with more values than the
// header) is refused here with a message that says what to change. Row by
// row checks stay the back end's.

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

// The file's text as UTF-8 without a byte-order mark (platform/csv/csv_text.h);
// platform::CsvTextError when it cannot be read.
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
