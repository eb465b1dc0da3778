#include "features/accounting/presentation/providers/books_admin_providers.h"

namespace hub::accounting {

engine::Task<std::vector<FiscalYear>> fetchFiscalYears(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  std::vector<FiscalYear> years;
  auto reading = service->getFiscalYears();
  for (const auto& year : co_await reading) years.push_back(FiscalYear::fromJson(year));
  co_return years;
}

engine::Task<std::vector<AuditEntry>> fetchAuditLog(platform::Ref ref) {
  auto service = ref.read(accountingServiceProvider);
  std::vector<AuditEntry> entries;
  auto reading = service->getAuditLog();
  for (const auto& entry : co_await reading) entries.push_back(AuditEntry::fromJson(entry));
  co_return entries;
}

}  // namespace hub::accounting
