#include "features/accounting/data/books_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::accounting {

engine::Task<std::vector<LedgerAccount>> readLedgerAccounts(std::shared_ptr<AccountingService> service) {
  auto reading = service->getAccounts();
  auto answer = co_await reading;
  co_return recordsOf<LedgerAccount>(answer);
}

engine::Task<std::vector<LedgerAccount>> readExpenseAccounts(std::shared_ptr<AccountingService> service) {
  auto reading = readLedgerAccounts(std::move(service));
  std::vector<LedgerAccount> accounts = co_await reading;
  std::vector<LedgerAccount> expenses;
  for (auto& account : accounts)
    if (account.accountType == "expense") expenses.push_back(std::move(account));
  co_return expenses;
}

engine::Task<std::vector<AccountingContact>> readContacts(std::shared_ptr<AccountingService> service,
                                                          std::optional<std::string> contactType) {
  auto reading = service->getContacts(std::move(contactType));
  auto answer = co_await reading;
  co_return recordsOf<AccountingContact>(answer);
}

}  // namespace hub::accounting
