#include "features/crm_leads/data/lead_import_file.h"

#include <stdexcept>

#include "core/utils/file_bytes.h"
#include "core/utils/text.h"
#include "engine/async/worker.h"

namespace hub::crm_leads {
namespace {

// Windows-1252 at 0x80…0x9F; the five bytes it leaves undefined keep their
// own number, as the other single-byte code pages do.
constexpr char32_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isStrictUtf8(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i < len) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += len;
  }
  return true;
}

void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool isBlankRecord(const CsvRecord& record) { return record.cells.size() == 1 && trim(record.cells[0]).empty(); }

std::string asciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

CsvReading readCsvRecords(std::string_view text) {
  CsvReading out;
  CsvRecord record;
  std::string cell;
  int line = 1;
  record.line = 1;
  bool quoted = false;    // inside a quoted cell
  bool cellStart = true;  // nothing of the cell read yet
  int quoteLine = 0;
  auto endCell = [&] {
    record.cells.push_back(std::move(cell));
    cell.clear();
    cellStart = true;
  };
  auto endRecord = [&] {
    endCell();
    if (!isBlankRecord(record)) out.records.push_back(std::move(record));
    record = CsvRecord{};
    record.line = line;
  };
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < n && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
        continue;
      }
      if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
      cell += c;
      continue;
    }
    if (c == '"' && cellStart) {
      quoted = true;
      cellStart = false;
      quoteLine = line;
      continue;
    }
    if (c == ',') {
      endCell();
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      ++line;
      endRecord();
      continue;
    }
    cell += c;
    cellStart = false;
  }
  if (quoted) out.unclosedQuoteLine = quoteLine;
  if (!cell.empty() || !record.cells.empty() || quoted) endRecord();
  return out;
}

std::string leadImportText(const std::vector<std::uint8_t>& bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    p += 3;
    n -= 3;
  }
  if (isStrictUtf8(p, n)) return std::string(reinterpret_cast<const char*>(p), n);
  std::string out;
  out.reserve(n + n / 8);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = p[i];
    appendCodePoint(out, b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char32_t(b));
  }
  return out;
}

std::optional<std::string> leadImportProblem(std::string_view text) {
  const CsvReading reading = readCsvRecords(text);
  if (reading.unclosedQuoteLine)
    return "Line " + std::to_string(*reading.unclosedQuoteLine) + " opens a quote that is never closed.";
  if (!reading.records.empty()) {
    bool hasName = false;
    for (const auto& cell : reading.records.front().cells) hasName = hasName || asciiLower(trim(cell)) == "name";
    if (!hasName) return std::string("The file has no \"name\" column. ") + kLeadImportColumns;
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
  // One thread for every import: the checks of a large file take a moment
  // the window must not freeze for.
  static engine::Worker worker("lead-import");
  auto checking = worker.run([path = file.path] {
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
