/*
 * Turns pasted text into numbered rows of cells plus a list of line problems. readPastedCsv cuts
 * the text at line feeds and checks each line, and splitCells breaks a good line into cells or
 * returns none. One bad line does not stop the others, so rows and problems can both come back
 * from one call.
 */
#include "features/accounting/domain/pasted_csv.h"

#include <glib.h>

#include <optional>

#include "core/utils/text.h"

namespace hub::accounting {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The cells of one line; none when a quoted cell is not closed.
std::optional<std::vector<std::string>> splitCells(std::string_view line) {
  std::vector<std::string> cells;
  size_t i = 0;
  const size_t n = line.size();
  // A trailing comma still opens a cell: "a,b," gives i == n on the third pass, which adds an
  // empty cell, so three come back.
  while (true) {
    size_t start = i;
    while (start < n && isBlank(line[start])) ++start;
    if (start < n && line[start] == '"') {
      std::string cell;
      size_t j = start + 1;
      bool closed = false;
      while (j < n) {
        if (line[j] == '"') {
          if (j + 1 < n && line[j + 1] == '"') {
            cell += '"';
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        cell += line[j++];
      }
      if (!closed) return std::nullopt;
      // Anything between the closing quote and the next comma stays with the cell.
      const size_t comma = line.find(',', j);
      const size_t end = comma == std::string_view::npos ? n : comma;
      // Only the tail is trimmed, so blanks inside the quotes survive: " 12 " kg gives the cell
      // text 12 kg with its leading space.
      cell += trim(line.substr(j, end - j));
      cells.push_back(std::move(cell));
      if (comma == std::string_view::npos) break;
      i = comma + 1;
      continue;
    }
    const size_t comma = line.find(',', i);
    const size_t end = comma == std::string_view::npos ? n : comma;
    cells.push_back(trim(line.substr(i, end - i)));
    if (comma == std::string_view::npos) break;
    i = comma + 1;
  }
  return cells;
}

}  // namespace

std::string lineProblem(int lineNumber, std::string_view rest) {
  std::string out = "Line " + std::to_string(lineNumber) + " ";
  out += rest;
  return out;
}

PastedCsv readPastedCsv(std::string_view text) {
  PastedCsv out;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t feed = text.find('\n', pos);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    std::string_view line = text.substr(pos, end - pos);
    ++number;
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The view has no terminator, so its length is passed; a NUL byte then fails the check too.
    if (!g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr)) {
      out.problems.push_back(lineProblem(number, "is not valid UTF-8 text"));
    } else if (!trim(line).empty()) {
      if (auto cells = splitCells(line))
        out.lines.push_back({number, std::move(*cells)});
      else
        out.problems.push_back(lineProblem(number, "has a quote that is not closed"));
    }
    if (feed == std::string_view::npos) break;
  }
  return out;
}

}  // namespace hub::accounting
