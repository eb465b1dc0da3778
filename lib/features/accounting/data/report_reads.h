/*
 * Offers one awaitable read per report, either a single record or a list of ReportRow. Each takes
 * shared ownership of the service, as the work may outlast the caller's scope.
 */
#pragma once
// The financial reports read as their typed records.

#include <memory>
#include <optional>
#include <vector>

#include "engine/async/task.h"
#include "features/accounting/data/report_records.h"
#include "platform/intl/date_time.h"

namespace hub::accounting {

// The declaration is enough for naming a shared_ptr; code that calls the service needs its full
// header.
class AccountingService;

// Of these reads, this one alone takes a period.
engine::Task<ProfitAndLoss> readProfitAndLoss(std::shared_ptr<AccountingService> service,
                                              std::optional<platform::DateTime> start,
                                              std::optional<platform::DateTime> end);
engine::Task<BalanceSheet> readBalanceSheet(std::shared_ptr<AccountingService> service);
engine::Task<CashFlow> readCashFlow(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<ReportRow>> readTrialBalance(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<ReportRow>> readGeneralLedger(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<ReportRow>> readTaxSummary(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<ReportRow>> readSalesByCategory(std::shared_ptr<AccountingService> service);

}  // namespace hub::accounting
