#include "features/crm_leads/data/lead_import_file.h"

#include <stdexcept>

#include "core/utils/file_bytes.h"
#include "core/utils/import_worker.h"
#include "core/utils/text.h"
#include "engine/async/worker.h"
#include "platform/csv/csv_reader.h"
#include "platform/csv/csv_text.h"

namespace hub::crm_leads {
namespace {

std::string asciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string leadImportText(const std::vector<std::uint8_t>& bytes) {
  return platform::csvTextFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> leadImportProblem(std::string_view text) {
  const platform::CsvReading reading = platform::readCsv(text);
  if (reading.problem) return *reading.problem + ".";
  if (!reading.records.empty()) {
    const auto& header = reading.records.front().cells;
    bool hasName = false;
    for (const auto& cell : header) hasName = hasName || asciiLower(trim(cell)) == "name";
    if (!hasName) {
      // Appended rather than concatenated: GCC 12 misreads the inlined copy
      // of a temporary's short buffer at -O2 as out of bounds.
      std::string problem = "The file has no \"name\" column. ";
      problem += kLeadImportColumns;
      return problem;
    }
    // The back end would drop what lies beyond the header's columns.
    for (const auto& record : reading.records)
      if (record.cells.size() > header.size())
        return platform::csvTooManyValues(record, header.size(), "a value") + ".";
  }
  if (reading.records.size() < 2) return std::string(kLeadImportNoRows);
  return std::nullopt;
}

std::string checkedLeadImportText(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kMaxLeadImportBytes) throw std::runtime_error(kLeadImportTooLarge);
  std::string text = leadImportText(bytes);
  if (auto problem = leadImportProblem(text)) throw std::runtime_error(*problem);
  return text;
}

engine::Task<std::string> readLeadImportFile(PickedFile file) {
  if (file.size && *file.size > kMaxLeadImportBytes) throw std::runtime_error(kLeadImportTooLarge);
  // The checks of a large file take a moment the window must not freeze for.
  auto checking = importWorker().run([path = file.path] {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = readFileBytes(path);
    } catch (const std::exception&) {
      throw std::runtime_error("Could not read file");
    }
    return checkedLeadImportText(bytes);
  });
  co_return co_await checking;
}

}  // namespace hub::crm_leads
