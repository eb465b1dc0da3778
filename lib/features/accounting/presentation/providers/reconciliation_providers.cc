/*
 * Fetches the reconciliation sessions and entries through the shared accounting service. The two
 * reads are independent tasks, so invalidating one provider does not by itself fetch the other
 * list again.
 */
#include "features/accounting/presentation/providers/reconciliation_providers.h"

#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"

namespace hub::accounting {

engine::Task<std::vector<ReconciliationSession>> fetchReconciliations(platform::Ref ref) {
  auto reading = readReconciliations(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

engine::Task<std::vector<ReconciliationEntry>> fetchReconciliationEntries(platform::Ref ref) {
  auto reading = readReconciliationEntries(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

}  // namespace hub::accounting
