/*
 * Fetches the books' data through AccountingService and converts the JSON answers to typed
 * records. Most plain lists go through readRecords, which takes the service method to call as a
 * pointer; reads that need an argument, a filter or a different answer shape await the service
 * themselves. Nothing is cached, so each call sends a new request, and exceptions pass to the
 * caller.
 */
#include "features/accounting/data/books_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::accounting {
namespace {

// One list answer of `get`, each item read by its record's fromJson.
template <typename Record>
engine::Task<std::vector<Record>> readRecords(std::shared_ptr<AccountingService> service,
                                              engine::Task<JsonList> (AccountingService::*get)()) {
  // The service is held by value in this coroutine, which keeps it alive while the request runs
  // even after the wrapper that started it has returned.
  auto reading = ((*service).*get)();
  auto answer = co_await reading;
  // An exception from one item's fromJson ends the whole read; no shortened list is returned.
  co_return recordsOf<Record>(answer);
}

}  // namespace

engine::Task<AccountingDashboard> readAccountingDashboard(std::shared_ptr<AccountingService> service) {
  auto reading = service->getAccountingDashboard();
  auto answer = co_await reading;
  co_return AccountingDashboard::fromJson(answer);
}

engine::Task<std::vector<JournalEntrySummary>> readJournalEntries(std::shared_ptr<AccountingService> service) {
  // This wrapper is not a coroutine itself: it hands over the pointer and returns the inner task,
  // which the caller awaits.
  return readRecords<JournalEntrySummary>(std::move(service), &AccountingService::getJournalEntries);
}

engine::Task<std::vector<InvoiceSummary>> readInvoiceSummaries(std::shared_ptr<AccountingService> service) {
  return readRecords<InvoiceSummary>(std::move(service), &AccountingService::getInvoices);
}

engine::Task<std::vector<TaxCode>> readTaxCodes(std::shared_ptr<AccountingService> service) {
  return readRecords<TaxCode>(std::move(service), &AccountingService::getTaxCodes);
}

engine::Task<std::vector<LedgerAccount>> readLedgerAccounts(std::shared_ptr<AccountingService> service) {
  return readRecords<LedgerAccount>(std::move(service), &AccountingService::getAccounts);
}

engine::Task<std::vector<LedgerAccount>> readExpenseAccounts(std::shared_ptr<AccountingService> service) {
  // Filtering happens on the device, after the full account list has been fetched.
  auto reading = readLedgerAccounts(std::move(service));
  std::vector<LedgerAccount> accounts = co_await reading;
  std::vector<LedgerAccount> expenses;
  // The type is optional, and an account without one never equals "expense", so it is left out.
  // The match is exact, including case. Moving the accounts is fine because the full list is not
  // used again.
  for (auto& account : accounts)
    if (account.accountType == "expense") expenses.push_back(std::move(account));
  co_return expenses;
}

engine::Task<std::vector<AccountingContact>> readContacts(std::shared_ptr<AccountingService> service,
                                                          std::optional<std::string> contactType) {
  // The contact type is an argument, which the no-argument method pointer of readRecords cannot
  // carry, so the call is written out here.
  auto reading = service->getContacts(std::move(contactType));
  auto answer = co_await reading;
  co_return recordsOf<AccountingContact>(answer);
}

engine::Task<std::vector<FiscalYear>> readFiscalYears(std::shared_ptr<AccountingService> service) {
  return readRecords<FiscalYear>(std::move(service), &AccountingService::getFiscalYears);
}

engine::Task<std::vector<AuditEntry>> readAuditLog(std::shared_ptr<AccountingService> service) {
  return readRecords<AuditEntry>(std::move(service), &AccountingService::getAuditLog);
}

engine::Task<ContactStatement> readContactStatement(std::shared_ptr<AccountingService> service,
                                                    std::int64_t contactId) {
  // The answer is a single object, not a list, so it is read by one fromJson call.
  auto reading = service->getContactStatement(contactId);
  auto answer = co_await reading;
  co_return ContactStatement::fromJson(answer);
}

engine::Task<std::vector<AgingBucket>> readArAging(std::shared_ptr<AccountingService> service) {
  auto reading = service->getArAging();
  auto answer = co_await reading;
  // The aging answer is one object too; arAgingOf turns it into the list of buckets.
  co_return arAgingOf(answer);
}

engine::Task<void> createVendor(std::shared_ptr<AccountingService> service, VendorDraft vendor) {
  // The created contact in the answer is dropped. A caller learns of success by the absence of an
  // exception and must read the contacts again to see the new vendor.
  auto creating = service->createContact(newVendorBody(vendor.name, vendor.email, vendor.phone, vendor.address));
  co_await creating;
}

engine::Task<std::vector<ReconciliationSession>> readReconciliations(std::shared_ptr<AccountingService> service) {
  return readRecords<ReconciliationSession>(std::move(service), &AccountingService::listReconciliations);
}

engine::Task<std::vector<ReconciliationEntry>> readReconciliationEntries(std::shared_ptr<AccountingService> service) {
  // Makes the same request as readJournalEntries but reads the items as another record, so a
  // change to that service method affects both lists.
  return readRecords<ReconciliationEntry>(std::move(service), &AccountingService::getJournalEntries);
}

engine::Task<std::vector<BankAccountChoice>> readBankAccounts(std::shared_ptr<AccountingService> service) {
  auto reading = service->getAccounts();
  auto answer = co_await reading;
  std::vector<BankAccountChoice> choices;
  // BankAccountChoice::fromJson may answer none, and such accounts are dropped instead of failing
  // the read. This is why recordsOf, which keeps every item, is not used.
  for (const auto& account : answer)
    if (auto choice = BankAccountChoice::fromJson(account)) choices.push_back(std::move(*choice));
  co_return choices;
}

}  // namespace hub::accounting
