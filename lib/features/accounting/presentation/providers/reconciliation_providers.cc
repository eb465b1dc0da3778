#include "features/accounting/presentation/providers/reconciliation_providers.h"

namespace hub::accounting {

engine::Task<JsonList> fetchReconciliations(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  co_return co_await service->listReconciliations();
}

engine::Task<JsonList> fetchReconciliationEntries(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  co_return co_await service->getJournalEntries();
}

}  // namespace hub::accounting
