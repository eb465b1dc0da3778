/*
 * Builds journal lines in debit and credit pairs, from the opening balance fields or from pasted
 * rows. Both paths check ids with accountId and end in balancedLines. The opening balance stops at
 * its first error, while the bulk path collects the problems of all lines read and returns entries
 * only when there are none.
 */
#include "features/accounting/domain/journal_import.h"

#include <optional>

#include "core/utils/text.h"
#include "features/accounting/domain/imported_amount.h"
#include "platform/csv/csv_reader.h"
#include "platform/json/number_text.h"

namespace hub::accounting {

using nlohmann::json;

namespace {

std::optional<std::int64_t> accountId(std::string_view text) {
  auto id = platform::parseInteger(text);
  // Zero and negative numbers are refused here, so callers need only test for an empty result.
  if (!id || *id <= 0) return std::nullopt;
  return id;
}

}  // namespace

// Both sides carry the same amount, so the pair balances by construction. Accounts 3 and 7 with
// 250 give a debit of 250 on 3 and a credit of 250 on 7.
json balancedLines(std::int64_t debitAccount, std::int64_t creditAccount, const DecimalAmount& amount) {
  json debit = json::object();
  debit["account_id"] = debitAccount;
  debit["debit"] = amount.toDouble();
  debit["credit"] = 0;
  json credit = json::object();
  credit["account_id"] = creditAccount;
  credit["debit"] = 0;
  credit["credit"] = amount.toDouble();
  return json::array({std::move(debit), std::move(credit)});
}

std::variant<json, std::string> openingBalanceLines(const OpeningBalanceInput& input) {
  const auto debit = accountId(input.debitAccount);
  if (!debit) return std::string("Enter the debit account ID");
  const auto credit = accountId(input.creditAccount);
  if (!credit) return std::string("Enter the credit account ID");
  const auto amount = DecimalAmount::parse(trim(input.amount));
  if (!amount) return std::string("Enter a valid amount");
  return balancedLines(*debit, *credit, *amount);
}

std::variant<json, std::vector<std::string>> bulkJournalEntriesFromText(std::string_view text) {
  using platform::csvLineProblem;
  const platform::CsvReading csv = platform::readCsv(text, kMaxBulkJournalRows);
  // Past the limit the whole text is refused with this one message, before the cells of any row
  // are judged.
  if (csv.pastLimit) return std::vector<std::string>{kBulkTooManyRowsMessage};
  std::vector<std::string> problems;
  json entries = json::array();
  // No header is expected: the first record is already an entry.
  for (const auto& line : csv.records) {
    const auto& cells = line.cells;
    if (cells.size() < 5) {
      problems.push_back(
          csvLineProblem(line.line, "needs five values: date, memo, debit account, amount, credit account"));
      continue;
    }
    // A sixth value is an amount or memo split at its comma: reading on
    // would post the wrong amount to the wrong account.
    if (cells.size() > 5) {
      problems.push_back(platform::csvTooManyValues(line, std::nullopt, "an amount or memo"));
      continue;
    }
    const auto debit = accountId(cells[2]);
    // A note may follow the credit account after a semicolon.
    const std::string_view creditCell = std::string_view(cells[4]).substr(0, cells[4].find(';'));
    // A cell of "7; rent" is cut to "7", and one without a semicolon is kept whole. The view
    // points into cells, which outlives it.
    const auto credit = accountId(creditCell);
    const auto amount = importedAmount(cells[3]);
    // The checks form one chain, so a line reports its first problem only.
    if (!debit) {
      problems.push_back(csvLineProblem(line.line, "has a debit account that is not a positive whole number"));
    } else if (!credit) {
      problems.push_back(csvLineProblem(line.line, "has a credit account that is not a positive whole number"));
    } else if (!amount || amount->sign() <= 0) {
      problems.push_back(csvLineProblem(line.line, "has an amount that is not a number above 0"));
    } else {
      json entry = json::object();
      // Date and memo go out as read, with no check here.
      entry["entry_date"] = cells[0];
      entry["memo"] = cells[1];
      entry["lines"] = balancedLines(*debit, *credit, *amount);
      entry["post"] = true;
      entries.push_back(std::move(entry));
    }
  }
  // Where the text stops reading comes after every line read before it.
  if (csv.problem) problems.push_back(*csv.problem);
  // One bad line holds back all entries, so a corrected text can be pasted again in full. Text
  // with no records and no problem gives an empty array.
  if (!problems.empty()) return problems;
  return entries;
}

}  // namespace hub::accounting
