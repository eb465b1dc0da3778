#pragma once
// A pasted bank statement: a header line naming the columns, then one row
// per data line. Every value is text except "amount", a number. The back end
// judges each row in its preview; the device refuses only text it cannot read.

#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::accounting {

inline constexpr const char* kBankImportSample =
    "date,description,amount\n2026-01-01,Cash sale,5000\n2026-01-02,Feed purchase,-1200";
inline constexpr std::size_t kMaxBankImportRows = 10000;
inline constexpr const char* kBankHeaderMessage = "The first line must name the columns date and amount";
inline constexpr const char* kBankNoRowsMessage = "Add at least one data row after the header";
inline constexpr const char* kBankTooManyRowsMessage = "At most 10,000 rows per import — split the statement";

// The rows to send, or every problem found (by line where there is one).
std::variant<nlohmann::json, std::vector<std::string>> bankRowsFromText(std::string_view text);

}  // namespace hub::accounting
