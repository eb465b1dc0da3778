#include "features/accounting/domain/bank_import.h"

#include <algorithm>
#include <string>

#include "core/utils/decimal_amount.h"
#include "features/accounting/domain/imported_amount.h"
#include "platform/csv/csv_reader.h"

namespace hub::accounting {

using nlohmann::json;

std::variant<json, std::vector<std::string>> bankRowsFromText(std::string_view text) {
  // The header and one row past the limit are all that is read of a longer statement.
  const platform::CsvReading csv = platform::readCsv(text, kMaxBankImportRows + 1);
  if (csv.problem) return std::vector<std::string>{*csv.problem};
  if (csv.records.empty()) return std::vector<std::string>{kBankNoRowsMessage};
  const std::vector<std::string>& keys = csv.records.front().cells;
  // Keys are compared exactly: "Amount" is not "amount".
  const auto has = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
  if (!has("date") || !has("amount")) return std::vector<std::string>{kBankHeaderMessage};
  if (csv.records.size() < 2) return std::vector<std::string>{kBankNoRowsMessage};
  if (csv.pastLimit) return std::vector<std::string>{kBankTooManyRowsMessage};

  std::vector<std::string> problems;
  json rows = json::array();
  for (size_t l = 1; l < csv.records.size(); ++l) {
    const platform::CsvRecord& line = csv.records[l];
    // A cell beyond the header is an amount or description split at its
    // comma ("-12,500.00" unquoted): refused, not dropped.
    if (line.cells.size() > keys.size()) {
      problems.push_back(platform::csvTooManyValues(line, keys.size(), "an amount or description"));
      continue;
    }
    json row = json::object();
    bool readable = true;
    // A short line lacks the later keys.
    for (size_t i = 0; i < line.cells.size(); ++i) {
      if (keys[i] == "amount") {
        const auto amount = importedAmount(line.cells[i]);
        if (!amount) {
          readable = false;
          continue;
        }
        row[keys[i]] = amount->toDouble();
      } else {
        row[keys[i]] = line.cells[i];
      }
    }
    if (!readable) {
      problems.push_back(platform::csvLineProblem(line.line, "has an amount that is not a number"));
      continue;
    }
    rows.push_back(std::move(row));
  }
  if (!problems.empty()) return problems;
  return rows;
}

}  // namespace hub::accounting
