#include "features/accounting/data/books_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::accounting {

engine::Task<std::vector<LedgerAccount>> readLedgerAccounts(std::shared_ptr<AccountingService> service) {
  auto reading = service->getAccounts();
  co_return recordsOf<LedgerAccount>(co_await reading);
}

engine::Task<std::vector<LedgerAccount>> readExpenseAccounts(std::shared_ptr<AccountingService> service) {
  auto reading = readLedgerAccounts(std::move(service));
  std::vector<LedgerAccount> expenses;
  for (auto& account : co_await reading)
    if (account.accountType == "expense") expenses.push_back(std::move(account));
  co_return expenses;
}

engine::Task<std::vector<AccountingContact>> readContacts(std::shared_ptr<AccountingService> service,
                                                          std::optional<std::string> contactType) {
  auto reading = service->getContacts(std::move(contactType));
  co_return recordsOf<AccountingContact>(co_await reading);
}

}  // namespace hub::accounting
