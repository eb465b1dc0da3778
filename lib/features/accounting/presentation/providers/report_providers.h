#pragma once
// The financial reports, each fetched when its page first watches it, dropped
// when none does, fetched again on invalidate (retry, a new period).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/accounting/data/report_records.h"
#include "platform/intl/date_time.h"
#include "platform/state/future_provider.h"

namespace hub::accounting {

// "all" (no bounds), "month" (the 1st of this month to today) or "year"
// (1 January to today), of the local calendar at `now`.
std::pair<std::optional<platform::DateTime>, std::optional<platform::DateTime>> profitAndLossRange(
    const std::string& period, const platform::DateTime& now);

engine::Task<ProfitAndLoss> fetchProfitAndLoss(platform::Ref ref, std::string period);
engine::Task<BalanceSheet> fetchBalanceSheet(platform::Ref ref);
engine::Task<CashFlow> fetchCashFlow(platform::Ref ref);
engine::Task<std::vector<ReportRow>> fetchTrialBalance(platform::Ref ref);
engine::Task<std::vector<ReportRow>> fetchGeneralLedger(platform::Ref ref);
engine::Task<std::vector<ReportRow>> fetchTaxSummary(platform::Ref ref);
engine::Task<std::vector<ReportRow>> fetchSalesByCategory(platform::Ref ref);

inline const auto profitAndLossProvider =
    platform::FutureProvider<ProfitAndLoss>::family<std::string>(fetchProfitAndLoss, true);
inline const auto balanceSheetProvider =
    platform::FutureProvider<BalanceSheet>::autoDispose(fetchBalanceSheet, "balanceSheetProvider");
inline const auto trialBalanceProvider =
    platform::FutureProvider<std::vector<ReportRow>>::autoDispose(fetchTrialBalance, "trialBalanceProvider");
inline const auto generalLedgerProvider =
    platform::FutureProvider<std::vector<ReportRow>>::autoDispose(fetchGeneralLedger, "generalLedgerProvider");
inline const auto taxSummaryProvider =
    platform::FutureProvider<std::vector<ReportRow>>::autoDispose(fetchTaxSummary, "taxSummaryProvider");
inline const auto salesByCategoryProvider =
    platform::FutureProvider<std::vector<ReportRow>>::autoDispose(fetchSalesByCategory, "salesByCategoryProvider");
inline const auto cashFlowProvider = platform::FutureProvider<CashFlow>::autoDispose(fetchCashFlow, "cashFlowProvider");

}  // namespace hub::accounting
