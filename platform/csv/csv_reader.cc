#include "platform/csv/csv_reader.h"

#include <csv.h>
#include <glib.h>

#include <new>

namespace platform {
namespace {

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

bool isBlankLine(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && !isLineEnd(c)) return false;
  return true;
}

// The end of the line that starts at `from`: past its LF, CR LF or lone CR.
std::size_t lineEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && !isLineEnd(text[i])) ++i;
  if (i == text.size()) return i;
  if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return i + 2;
  return i + 1;
}

struct Reader {
  CsvReading& out;
  std::size_t maxRecords;
  CsvRecord record;
  bool betweenRecords = true;

  static void cell(void* bytes, std::size_t size, void* self) {
    static_cast<Reader*>(self)->record.cells.emplace_back(static_cast<const char*>(bytes), size);
  }
  static void end(int, void* self) {
    auto* r = static_cast<Reader*>(self);
    r->betweenRecords = true;
    if (r->out.records.size() == r->maxRecords) {
      r->out.pastLimit = true;
      r->record.cells.clear();
      return;
    }
    r->out.records.push_back(std::move(r->record));
    r->record = CsvRecord{};
  }
};

class Parser {
 public:
  // A cell grows its buffer by the block size; the library's 128 bytes
  // make a long cell (a megabyte line) cost a copy per 128 bytes.
  Parser() {
    csv_init(&p_, 0);
    csv_set_blk_size(&p_, 64 * 1024);
  }
  ~Parser() { csv_free(&p_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser* get() { return &p_; }

 private:
  csv_parser p_;
};

}  // namespace

CsvReading readCsv(std::string_view text, std::size_t maxRecords) {
  CsvReading out;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Reader reader{out, maxRecords};
  Parser parser;
  // libcsv reports cells and record ends but no positions: it is given one
  // line at a time, so a record's first line is the first line that is not
  // blank after the previous record ended.
  int line = 0;
  for (std::size_t at = 0; at < text.size() && !out.pastLimit;) {
    const std::size_t next = lineEnd(text, at);
    const std::string_view chunk = text.substr(at, next - at);
    ++line;
    at = next;
    if (!g_utf8_validate(chunk.data(), static_cast<gssize>(chunk.size()), nullptr)) {
      out.problem = csvLineProblem(line, "is not valid UTF-8 text");
      return out;
    }
    if (reader.betweenRecords) {
      if (isBlankLine(chunk)) continue;
      reader.betweenRecords = false;
      reader.record.line = line;
    }
    if (csv_parse(parser.get(), chunk.data(), chunk.size(), &Reader::cell, &Reader::end, &reader) != chunk.size())
      throw std::bad_alloc();
  }
  if (out.pastLimit || reader.betweenRecords) return out;
  // A last record without its line break: one ends it, unless a quote is
  // still open and takes it in.
  if (csv_parse(parser.get(), "\n", 1, &Reader::cell, &Reader::end, &reader) != 1) throw std::bad_alloc();
  if (!reader.betweenRecords) out.problem = csvLineProblem(reader.record.line, "opens a quote that is never closed");
  return out;
}

std::string csvLineProblem(int line, std::string_view rest) {
  std::string out = "Line " + std::to_string(line) + " ";
  out += rest;
  return out;
}

std::string csvTooManyValues(const CsvRecord& record, std::optional<std::size_t> headerCells, std::string_view what) {
  std::string rest = "has " + std::to_string(record.cells.size()) + " values";
  if (headerCells) rest += " but the header names " + std::to_string(*headerCells);
  rest += "; quote ";
  rest += what;
  rest += " that holds a comma";
  return csvLineProblem(record.line, rest);
}

int csvLineAt(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = lineEnd(text, at);
    if (offset < next) return line;
    ++line;
    at = next;
  }
  return line;
}

}  // namespace platform
