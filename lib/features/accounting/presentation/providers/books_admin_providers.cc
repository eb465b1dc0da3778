/*
 * Fetches the fiscal years and the audit log by handing the accounting service, taken from the
 * ref, to the matching read function and awaiting its result.
 */
#include "features/accounting/presentation/providers/books_admin_providers.h"

#include "features/accounting/data/books_reads.h"

namespace hub::accounting {

engine::Task<std::vector<FiscalYear>> fetchFiscalYears(platform::Ref ref) {
  auto reading = readFiscalYears(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

engine::Task<std::vector<AuditEntry>> fetchAuditLog(platform::Ref ref) {
  auto reading = readAuditLog(ref.read(accountingServiceProvider));
  co_return co_await reading;
}

}  // namespace hub::accounting
