/*
 * Fetches the reports through the accounting service. Profit and loss first turns its period into
 * date bounds, while the other reports need only the service and share readReport().
 */
#include "features/accounting/presentation/providers/report_providers.h"

#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/report_reads.h"

namespace hub::accounting {

// On 15 March, "month" runs from 1 March to now and "year" from 1 January to now. Any other text,
// not just "all", gives no bounds.
std::pair<std::optional<platform::DateTime>, std::optional<platform::DateTime>> profitAndLossRange(
    const std::string& period, const platform::DateTime& now) {
  if (period == "month") return {platform::DateTime::local(now.year(), now.month(), 1), now};
  if (period == "year") return {platform::DateTime::local(now.year(), 1, 1), now};
  return {std::nullopt, std::nullopt};
}

engine::Task<ProfitAndLoss> fetchProfitAndLoss(platform::Ref ref, std::string period) {
  // The clock is read at each fetch, so a retry moves the end of the range forward.
  auto [start, end] = profitAndLossRange(period, platform::DateTime::now());
  auto reading = readProfitAndLoss(ref.read(accountingServiceProvider), start, end);
  co_return co_await reading;
}

namespace {

// The arguments are taken by value because the fetch functions below are plain functions that
// return this task at once; the coroutine keeps its own copies.
template <typename T>
engine::Task<T> readReport(platform::Ref ref, engine::Task<T> (*read)(std::shared_ptr<AccountingService>)) {
  auto reading = read(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

}  // namespace

engine::Task<BalanceSheet> fetchBalanceSheet(platform::Ref ref) { return readReport(ref, readBalanceSheet); }
engine::Task<CashFlow> fetchCashFlow(platform::Ref ref) { return readReport(ref, readCashFlow); }
engine::Task<std::vector<ReportRow>> fetchTrialBalance(platform::Ref ref) { return readReport(ref, readTrialBalance); }
engine::Task<std::vector<ReportRow>> fetchGeneralLedger(platform::Ref ref) {
  return readReport(ref, readGeneralLedger);
}
engine::Task<std::vector<ReportRow>> fetchTaxSummary(platform::Ref ref) { return readReport(ref, readTaxSummary); }
engine::Task<std::vector<ReportRow>> fetchSalesByCategory(platform::Ref ref) {
  return readReport(ref, readSalesByCategory);
}

}  // namespace hub::accounting
