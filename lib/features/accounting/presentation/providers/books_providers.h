#pragma once
// The accounting home's summary and the books' lists: each fetched when a
// page first watches it, dropped when none does (the next visit fetches
// again), fetched again on invalidate.

#include <vector>

#include "features/accounting/data/books_records.h"
#include "platform/state/future_provider.h"

namespace hub::accounting {

engine::Task<AccountingDashboard> fetchAccountingDashboard(platform::Ref ref);
engine::Task<std::vector<LedgerAccount>> fetchLedgerAccounts(platform::Ref ref);
engine::Task<std::vector<JournalEntrySummary>> fetchJournalEntries(platform::Ref ref);
engine::Task<std::vector<InvoiceSummary>> fetchInvoices(platform::Ref ref);
engine::Task<std::vector<TaxCode>> fetchTaxCodes(platform::Ref ref);

inline const auto accountingDashboardProvider =
    platform::FutureProvider<AccountingDashboard>::autoDispose(fetchAccountingDashboard, "accountingDashboardProvider");
inline const auto ledgerAccountsProvider =
    platform::FutureProvider<std::vector<LedgerAccount>>::autoDispose(fetchLedgerAccounts, "ledgerAccountsProvider");
inline const auto journalEntriesProvider = platform::FutureProvider<std::vector<JournalEntrySummary>>::autoDispose(
    fetchJournalEntries, "journalEntriesProvider");
inline const auto invoicesProvider =
    platform::FutureProvider<std::vector<InvoiceSummary>>::autoDispose(fetchInvoices, "invoicesProvider");
inline const auto taxCodesProvider =
    platform::FutureProvider<std::vector<TaxCode>>::autoDispose(fetchTaxCodes, "taxCodesProvider");

}  // namespace hub::accounting
