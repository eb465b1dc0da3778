#pragma once
// The text of a chosen CSV file as UTF-8. Spreadsheets save CSV as UTF-8
// (with or without a byte-order mark), as UTF-16 with a mark, or in the
// Windows code page: UTF-8 is taken as it is, UTF-16 is converted, and only a
// file holding no UTF-8 sequence at all is read as Windows-1252. A file that
// is mostly UTF-8 but holds a stray byte is refused with its line, since
// reading it as Windows-1252 would garble every letter outside ASCII.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class CsvTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The UTF-8 text of `bytes` without a byte-order mark; CsvTextError with
// what to do when they cannot be read.
std::string csvTextFromBytes(std::string_view bytes);

}  // namespace platform
