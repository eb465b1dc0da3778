/*
 * Fetches the accounting summary and the lists of the books, one coroutine for each provider. Each
 * takes the accounting service from the ref, starts the matching read and returns what it yields;
 * errors are not caught here, so they reach whoever awaits the task.
 */
#include "features/accounting/presentation/providers/books_providers.h"

#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"

namespace hub::accounting {

engine::Task<AccountingDashboard> fetchAccountingDashboard(platform::Ref ref) {
  auto reading = readAccountingDashboard(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

engine::Task<std::vector<LedgerAccount>> fetchLedgerAccounts(platform::Ref ref) {
  auto reading = readLedgerAccounts(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

engine::Task<std::vector<JournalEntrySummary>> fetchJournalEntries(platform::Ref ref) {
  auto reading = readJournalEntries(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

engine::Task<std::vector<InvoiceSummary>> fetchInvoices(platform::Ref ref) {
  auto reading = readInvoiceSummaries(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

// Runs again after a tax code is added, when the tax codes page invalidates taxCodesProvider.
engine::Task<std::vector<TaxCode>> fetchTaxCodes(platform::Ref ref) {
  auto reading = readTaxCodes(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

}  // namespace hub::accounting
