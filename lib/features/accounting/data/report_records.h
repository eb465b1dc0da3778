#pragma once
// The financial reports as their pages show them, read leniently from the back
// end's answers: every key may be missing. A figure shown "as sent" keeps the
// value's received text; a rounded one is the exact amount rounded half away
// from zero (a value that is no amount, or beyond the range, shows as sent; a
// missing one as zero).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::accounting {

struct ReportRow {
  std::string title;
  std::string subtitle;
  std::string figure;  // the card's trailing text
  bool operator==(const ReportRow&) const = default;
};

struct ProfitAndLoss {
  std::string incomeText;  // as sent
  std::string expensesText;
  std::string netIncomeText;
  // "code name", the account type, the balance to cents.
  std::vector<ReportRow> lines;

  static ProfitAndLoss fromJson(const nlohmann::json& report);
  bool operator==(const ProfitAndLoss&) const = default;
};

// The totals to whole units.
struct BalanceSheet {
  std::string totalAssets;
  std::string totalLiabilities;
  std::string totalEquity;

  static BalanceSheet fromJson(const nlohmann::json& sheet);
  bool operator==(const BalanceSheet&) const = default;
};

struct CashFlow {
  std::string operatingText;  // to cents, "0" when absent or null
  std::optional<std::string> note;

  static CashFlow fromJson(const nlohmann::json& flow);
  bool operator==(const CashFlow&) const = default;
};

// One row of each list report as its card shows it.
ReportRow trialBalanceRow(const nlohmann::json& row);
ReportRow generalLedgerRow(const nlohmann::json& row);
ReportRow taxSummaryRow(const nlohmann::json& row);
ReportRow salesByCategoryRow(const nlohmann::json& row);

}  // namespace hub::accounting
