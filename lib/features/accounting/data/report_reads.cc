#include "features/accounting/data/report_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::accounting {
namespace {

template <typename Read>
std::vector<ReportRow> reportRows(const JsonList& items, Read read) {
  std::vector<ReportRow> rows;
  rows.reserve(items.size());
  for (const auto& item : items) rows.push_back(read(item));
  return rows;
}

}  // namespace

engine::Task<ProfitAndLoss> readProfitAndLoss(std::shared_ptr<AccountingService> service,
                                              std::optional<platform::DateTime> start,
                                              std::optional<platform::DateTime> end) {
  auto reading = service->getProfitAndLoss(start, end);
  const Json answer = co_await reading;
  co_return ProfitAndLoss::fromJson(answer);
}

engine::Task<BalanceSheet> readBalanceSheet(std::shared_ptr<AccountingService> service) {
  auto reading = service->getBalanceSheet();
  const Json answer = co_await reading;
  co_return BalanceSheet::fromJson(answer);
}

engine::Task<CashFlow> readCashFlow(std::shared_ptr<AccountingService> service) {
  auto reading = service->getCashFlow();
  const Json answer = co_await reading;
  co_return CashFlow::fromJson(answer);
}

engine::Task<std::vector<ReportRow>> readTrialBalance(std::shared_ptr<AccountingService> service) {
  auto reading = service->getTrialBalance();
  const JsonList answer = co_await reading;
  co_return reportRows(answer, trialBalanceRow);
}

engine::Task<std::vector<ReportRow>> readGeneralLedger(std::shared_ptr<AccountingService> service) {
  auto reading = service->getGeneralLedger();
  const JsonList answer = co_await reading;
  co_return reportRows(answer, generalLedgerRow);
}

engine::Task<std::vector<ReportRow>> readTaxSummary(std::shared_ptr<AccountingService> service) {
  auto reading = service->getTaxSummary();
  const JsonList answer = co_await reading;
  co_return reportRows(answer, taxSummaryRow);
}

engine::Task<std::vector<ReportRow>> readSalesByCategory(std::shared_ptr<AccountingService> service) {
  auto reading = service->getSalesByCategory();
  const JsonList answer = co_await reading;
  co_return reportRows(answer, salesByCategoryRow);
}

}  // namespace hub::accounting
