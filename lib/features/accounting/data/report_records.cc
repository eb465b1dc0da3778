#include "features/accounting/data/report_records.h"

#include "core/utils/decimal_amount.h"
#include "platform/json/json_fields.h"

namespace hub::accounting {
namespace {

using nlohmann::json;

std::string reportText(const json& row, std::string_view key) {
  const json* value = platform::member(row, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

std::string reportRounded(const json& row, std::string_view key, int decimals) {
  const json* value = platform::member(row, key);
  if (!value || value->is_null()) return DecimalAmount().fixed(decimals);
  if (const auto amount = DecimalAmount::fromJson(*value)) return amount->fixed(decimals);
  return platform::textAsReceived(*value);
}

}  // namespace

ProfitAndLoss ProfitAndLoss::fromJson(const json& report) {
  ProfitAndLoss p{.incomeText = reportText(report, "income"),
                  .expensesText = reportText(report, "expenses"),
                  .netIncomeText = reportText(report, "net_income")};
  for (const auto& line : platform::arrayAt(report, "lines"))
    p.lines.push_back({.title = reportText(line, "code") + " " + reportText(line, "name"),
                       .subtitle = reportText(line, "account_type"),
                       .figure = reportRounded(line, "balance", 2)});
  return p;
}

BalanceSheet BalanceSheet::fromJson(const json& sheet) {
  return {.totalAssets = reportRounded(sheet, "total_assets", 0),
          .totalLiabilities = reportRounded(sheet, "total_liabilities", 0),
          .totalEquity = reportRounded(sheet, "total_equity", 0)};
}

CashFlow CashFlow::fromJson(const json& flow) {
  const json* operating = platform::member(flow, "operating");
  return {.operatingText = operating && !operating->is_null() ? reportRounded(flow, "operating", 2) : "0",
          .note = platform::optionalAsReceived(flow, "note")};
}

ReportRow trialBalanceRow(const json& row) {
  return {.title = reportText(row, "code") + " " + reportText(row, "name"),
          .subtitle = "Account balance",
          .figure = reportRounded(row, "balance", 2)};
}

ReportRow generalLedgerRow(const json& row) {
  return {.title = reportText(row, "entry_date") + " · " + platform::stringAt(row, "entry_number").value_or(""),
          .subtitle = reportText(row, "account_code") + " " + reportText(row, "account_name"),
          .figure = "D " + reportText(row, "debit") + " / C " + reportText(row, "credit")};
}

ReportRow taxSummaryRow(const json& row) {
  const std::string rate = reportText(row, "rate_percent") + "%";
  return {
      .title = reportText(row, "code") + " — " + reportText(row, "name"), .subtitle = "Rate " + rate, .figure = rate};
}

ReportRow salesByCategoryRow(const json& row) {
  return {.title = platform::optionalAsReceived(row, "category").value_or("Uncategorized"),
          .subtitle = "Revenue from paid invoices",
          .figure = reportText(row, "revenue") + " MWK"};
}

}  // namespace hub::accounting
