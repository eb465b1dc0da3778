#include "features/accounting/domain/bank_import.h"

#include <algorithm>
#include <string>

#include "core/utils/decimal_amount.h"
#include "features/accounting/domain/pasted_csv.h"

namespace hub::accounting {

using nlohmann::json;

std::variant<json, std::vector<std::string>> bankRowsFromText(std::string_view text) {
  PastedCsv csv = readPastedCsv(text);
  if (!csv.problems.empty()) return std::move(csv.problems);
  if (csv.lines.empty()) return std::vector<std::string>{kBankNoRowsMessage};
  const std::vector<std::string>& keys = csv.lines.front().cells;
  // Keys are compared exactly: "Amount" is not "amount".
  const auto has = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
  if (!has("date") || !has("amount")) return std::vector<std::string>{kBankHeaderMessage};
  if (csv.lines.size() < 2) return std::vector<std::string>{kBankNoRowsMessage};
  if (csv.lines.size() - 1 > kMaxBankImportRows) return std::vector<std::string>{kBankTooManyRowsMessage};

  std::vector<std::string> problems;
  json rows = json::array();
  for (size_t l = 1; l < csv.lines.size(); ++l) {
    const PastedLine& line = csv.lines[l];
    json row = json::object();
    bool readable = true;
    // A short line lacks the later keys; cells beyond the header are dropped.
    const size_t count = std::min(keys.size(), line.cells.size());
    for (size_t i = 0; i < count; ++i) {
      if (keys[i] == "amount") {
        const auto amount = DecimalAmount::parse(line.cells[i]);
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
      problems.push_back(lineProblem(line.lineNumber, "has an amount that is not a number"));
      continue;
    }
    rows.push_back(std::move(row));
  }
  if (!problems.empty()) return problems;
  return rows;
}

}  // namespace hub::accounting
