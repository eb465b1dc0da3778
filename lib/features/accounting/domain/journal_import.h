#pragma once
// The two small postings outside the journal editor: one opening balance
// (debit one account, credit another for the same amount) and pasted rows of
// "date, memo, debit account, amount, credit account", one entry each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::accounting {

inline constexpr const char* kBulkImportSample = "2026-01-01,Opening cash,1,1000,2";
inline constexpr const char* kBulkImportFormat =
    "One row per line: date, memo, debit_account_id, amount, credit_account_id";
inline constexpr std::size_t kMaxBulkJournalRows = 10000;
inline constexpr const char* kBulkTooManyRowsMessage = "At most 10,000 rows per import — split the entries";

// [debit line, credit line]: the amount as a number on its side, the integer
// 0 on the other, keys in the order account_id, debit, credit.
nlohmann::json balancedLines(std::int64_t debitAccount, std::int64_t creditAccount, const DecimalAmount& amount);

struct OpeningBalanceInput {
  std::string debitAccount;
  std::string creditAccount;
  std::string amount;
};

// The lines to send, or the message naming the first field that does not
// read. The amount is not judged further: the back end decides.
std::variant<nlohmann::json, std::string> openingBalanceLines(const OpeningBalanceInput& input);

// The entries to send, in row order, or every problem by line; nothing is
// sent while there is one. Text past the row limit is refused before it is
// read whole.
std::variant<nlohmann::json, std::vector<std::string>> bulkJournalEntriesFromText(std::string_view text);

}  // namespace hub::accounting
