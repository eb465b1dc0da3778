#pragma once
// The fiscal years and the audit log, fetched when their page opens and again
// on retry or after a fiscal year is created; nothing is kept once the page
// has gone.

#include <vector>

#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_admin_records.h"
#include "platform/state/future_provider.h"

namespace hub::accounting {

engine::Task<std::vector<FiscalYear>> fetchFiscalYears(platform::Ref ref);
engine::Task<std::vector<AuditEntry>> fetchAuditLog(platform::Ref ref);

inline const auto fiscalYearsProvider =
    platform::FutureProvider<std::vector<FiscalYear>>::autoDispose(fetchFiscalYears, "fiscalYearsProvider");
inline const auto auditLogProvider =
    platform::FutureProvider<std::vector<AuditEntry>>::autoDispose(fetchAuditLog, "auditLogProvider");

}  // namespace hub::accounting
