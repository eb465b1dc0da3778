#pragma once
// Comma-separated text pasted into an import field, read on the device.
// Lines end at a line feed (a carriage return before it is dropped); blank
// lines are skipped; cells are trimmed. A cell that starts with a quote is
// quoted: it may hold commas and line-internal "" stands for one quote. A
// quote anywhere else is an ordinary character. Every problem names the line
// of the pasted text it was found on, counting from 1.

#include <string>
#include <string_view>
#include <vector>

namespace hub::accounting {

struct PastedLine {
  int lineNumber = 0;
  std::vector<std::string> cells;
};

struct PastedCsv {
  std::vector<PastedLine> lines;      // the lines that read, in order
  std::vector<std::string> problems;  // "Line 3 is not valid UTF-8 text"
};

PastedCsv readPastedCsv(std::string_view text);

// "Line <n> <rest>": the one shape of a problem found on a line.
std::string lineProblem(int lineNumber, std::string_view rest);

}  // namespace hub::accounting
