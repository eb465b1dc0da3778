/*
 * Maps each report's JSON to the strings its card shows. Figures needing a fixed number of
 * decimals go through reportRounded; the others keep their received text, with a fallback where
 * the key is missing. The results hold text alone, so they are for showing and not for further
 * sums.
 */
#include "features/accounting/data/report_records.h"

#include "core/utils/decimal_amount.h"
#include "platform/json/json_fields.h"

namespace hub::accounting {
namespace {

using nlohmann::json;

std::string reportRounded(const json& row, std::string_view key, int decimals) {
  const json* value = platform::member(row, key);
  // A default DecimalAmount is zero, so a missing figure has the same number of decimals as its
  // neighbours.
  if (!value || value->is_null()) return DecimalAmount().fixed(decimals);
  // With decimals 0, an amount of 2.5 becomes 3 and -2.5 becomes -3.
  if (const auto amount = DecimalAmount::fromJson(*value)) return amount->fixed(decimals);
  return platform::textAsReceived(*value);
}

}  // namespace

ProfitAndLoss ProfitAndLoss::fromJson(const json& report) {
  ProfitAndLoss p{.incomeText = platform::optionalAsReceived(report, "income").value_or(""),
                  .expensesText = platform::optionalAsReceived(report, "expenses").value_or(""),
                  .netIncomeText = platform::optionalAsReceived(report, "net_income").value_or("")};
  for (const auto& line : platform::arrayAt(report, "lines"))
    p.lines.push_back({.title = platform::optionalAsReceived(line, "code").value_or("") + " " +
                                platform::optionalAsReceived(line, "name").value_or(""),
                       .subtitle = platform::optionalAsReceived(line, "account_type").value_or(""),
                       .figure = reportRounded(line, "balance", 2)});
  return p;
}

BalanceSheet BalanceSheet::fromJson(const json& sheet) {
  // Each total is rounded on its own, so the shown figures need not add up: assets of 100.5
  // against 50.25 and 50.25 show as 101, 50 and 50.
  return {.totalAssets = reportRounded(sheet, "total_assets", 0),
          .totalLiabilities = reportRounded(sheet, "total_liabilities", 0),
          .totalEquity = reportRounded(sheet, "total_equity", 0)};
}

CashFlow CashFlow::fromJson(const json& flow) {
  const json* operating = platform::member(flow, "operating");
  // The absent case is caught before reportRounded, which would give a zero with two decimals
  // instead of "0". The note stays optional, so a page can tell a missing one from an empty text.
  return {.operatingText = operating && !operating->is_null() ? reportRounded(flow, "operating", 2) : "0",
          .note = platform::optionalAsReceived(flow, "note")};
}

ReportRow trialBalanceRow(const json& row) {
  return {.title = platform::optionalAsReceived(row, "code").value_or("") + " " +
                   platform::optionalAsReceived(row, "name").value_or(""),
          .subtitle = "Account balance",
          .figure = reportRounded(row, "balance", 2)};
}

// A debit sent as "250.00" and a credit sent as "0.00" give "D 250.00 / C 0.00". Neither is
// rounded, so the decimals are those received.
ReportRow generalLedgerRow(const json& row) {
  return {.title = platform::optionalAsReceived(row, "entry_date").value_or("") + " · " +
                   platform::stringAt(row, "entry_number").value_or(""),
          .subtitle = platform::optionalAsReceived(row, "account_code").value_or("") + " " +
                      platform::optionalAsReceived(row, "account_name").value_or(""),
          .figure = "D " + platform::optionalAsReceived(row, "debit").value_or("") + " / C " +
                    platform::optionalAsReceived(row, "credit").value_or("")};
}

ReportRow taxSummaryRow(const json& row) {
  // One text serves both places: a rate of 16.5 gives "Rate 16.5%" below the title and "16.5%" as
  // the figure.
  const std::string rate = platform::optionalAsReceived(row, "rate_percent").value_or("") + "%";
  return {.title = platform::optionalAsReceived(row, "code").value_or("") + " — " +
                   platform::optionalAsReceived(row, "name").value_or(""),
          .subtitle = "Rate " + rate,
          .figure = rate};
}

ReportRow salesByCategoryRow(const json& row) {
  // The currency is fixed text and is not read from the row.
  return {.title = platform::optionalAsReceived(row, "category").value_or("Uncategorized"),
          .subtitle = "Revenue from paid invoices",
          .figure = platform::optionalAsReceived(row, "revenue").value_or("") + " MWK"};
}

}  // namespace hub::accounting
