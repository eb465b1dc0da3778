#pragma once
// The financial reports, each fetched when its page first watches it, dropped
// when none does, fetched again on invalidate (retry, a new period).

#include <optional>
#include <string>
#include <utility>

#include "features/accounting/data/accounting_service.h"
#include "platform/state/future_provider.h"

namespace hub::accounting {

// "all" (no bounds), "month" (the 1st of this month to today) or "year"
// (1 January to today), of the local calendar at `now`.
std::pair<std::optional<platform::DateTime>, std::optional<platform::DateTime>> profitAndLossRange(
    const std::string& period, const platform::DateTime& now);

engine::Task<Json> fetchProfitAndLoss(platform::Ref ref, std::string period);

inline const auto profitAndLossProvider = platform::FutureProvider<Json>::family<std::string>(fetchProfitAndLoss, true);
inline const auto balanceSheetProvider = platform::FutureProvider<Json>::autoDispose(
    [](platform::Ref ref) -> engine::Task<Json> {
      co_return co_await ref.read(accountingServiceProvider)->getBalanceSheet();
    },
    "balanceSheetProvider");
inline const auto trialBalanceProvider = platform::FutureProvider<JsonList>::autoDispose(
    [](platform::Ref ref) -> engine::Task<JsonList> {
      co_return co_await ref.read(accountingServiceProvider)->getTrialBalance();
    },
    "trialBalanceProvider");
inline const auto generalLedgerProvider = platform::FutureProvider<JsonList>::autoDispose(
    [](platform::Ref ref) -> engine::Task<JsonList> {
      co_return co_await ref.read(accountingServiceProvider)->getGeneralLedger();
    },
    "generalLedgerProvider");
inline const auto taxSummaryProvider = platform::FutureProvider<JsonList>::autoDispose(
    [](platform::Ref ref) -> engine::Task<JsonList> {
      co_return co_await ref.read(accountingServiceProvider)->getTaxSummary();
    },
    "taxSummaryProvider");
inline const auto salesByCategoryProvider = platform::FutureProvider<JsonList>::autoDispose(
    [](platform::Ref ref) -> engine::Task<JsonList> {
      co_return co_await ref.read(accountingServiceProvider)->getSalesByCategory();
    },
    "salesByCategoryProvider");
inline const auto cashFlowProvider = platform::FutureProvider<Json>::autoDispose(
    [](platform::Ref ref) -> engine::Task<Json> {
      co_return co_await ref.read(accountingServiceProvider)->getCashFlow();
    },
    "cashFlowProvider");

}  // namespace hub::accounting
