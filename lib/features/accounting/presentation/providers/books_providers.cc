#include "features/accounting/presentation/providers/books_providers.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::accounting {
namespace {

template <typename Record>
std::vector<Record> records(const JsonList& items) {
  std::vector<Record> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(Record::fromJson(item));
  return out;
}

}  // namespace

engine::Task<AccountingDashboard> fetchAccountingDashboard(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  auto answer = co_await service->getAccountingDashboard();
  co_return AccountingDashboard::fromJson(answer);
}

engine::Task<std::vector<LedgerAccount>> fetchLedgerAccounts(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  auto items = co_await service->getAccounts();
  co_return records<LedgerAccount>(items);
}

engine::Task<std::vector<JournalEntrySummary>> fetchJournalEntries(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  auto items = co_await service->getJournalEntries();
  co_return records<JournalEntrySummary>(items);
}

engine::Task<std::vector<InvoiceSummary>> fetchInvoices(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  auto items = co_await service->getInvoices();
  co_return records<InvoiceSummary>(items);
}

engine::Task<std::vector<TaxCode>> fetchTaxCodes(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  auto items = co_await service->getTaxCodes();
  co_return records<TaxCode>(items);
}

}  // namespace hub::accounting
