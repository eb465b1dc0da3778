/*
 * Asks AccountingService for a report, waits for the answer and turns it into typed records. The
 * profit and loss, balance sheet and cash flow reads are coroutines that do this themselves. The
 * four list reads only choose a service method and a row reader, and leave the waiting to
 * reportRows. Failures are not caught here.
 */
#include "features/accounting/data/report_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::accounting {
namespace {

// One list answer of `get`, each row read by `read`.
engine::Task<std::vector<ReportRow>> reportRows(std::shared_ptr<AccountingService> service,
                                                engine::Task<JsonList> (AccountingService::*get)(),
                                                ReportRow (*read)(const Json&)) {
  // The service is a by-value parameter, so the coroutine frame owns a share of it and keeps it
  // alive across the co_await, even if the caller lets go of its own pointer.
  auto reading = ((*service).*get)();
  const JsonList answer = co_await reading;
  std::vector<ReportRow> rows;
  rows.reserve(answer.size());
  // Rows keep the order of the answer, one for each item, and an empty answer gives an empty
  // vector.
  for (const auto& item : answer) rows.push_back(read(item));
  co_return rows;
}

}  // namespace

engine::Task<ProfitAndLoss> readProfitAndLoss(std::shared_ptr<AccountingService> service,
                                              std::optional<platform::DateTime> start,
                                              std::optional<platform::DateTime> end) {
  // Either date may be empty; both are handed on unchanged.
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
  // This is no coroutine itself: the pointer moves into the frame of reportRows, so nothing local
  // has to outlive the return.
  return reportRows(std::move(service), &AccountingService::getTrialBalance, trialBalanceRow);
}

engine::Task<std::vector<ReportRow>> readGeneralLedger(std::shared_ptr<AccountingService> service) {
  return reportRows(std::move(service), &AccountingService::getGeneralLedger, generalLedgerRow);
}

engine::Task<std::vector<ReportRow>> readTaxSummary(std::shared_ptr<AccountingService> service) {
  return reportRows(std::move(service), &AccountingService::getTaxSummary, taxSummaryRow);
}

engine::Task<std::vector<ReportRow>> readSalesByCategory(std::shared_ptr<AccountingService> service) {
  return reportRows(std::move(service), &AccountingService::getSalesByCategory, salesByCategoryRow);
}

}  // namespace hub::accounting
