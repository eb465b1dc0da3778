#pragma once
// The books' lists read as typed records, for the pages of accounting and of
// the features that post to it (bills, expenses, invoices).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/accounting/data/books_admin_records.h"
#include "features/accounting/data/books_records.h"
#include "features/accounting/data/contact_records.h"
#include "features/accounting/data/reconciliation_records.h"

namespace hub::accounting {

class AccountingService;

// Each item of a list answer read by its record's fromJson.
template <typename Record>
std::vector<Record> recordsOf(const std::vector<nlohmann::json>& items) {
  std::vector<Record> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(Record::fromJson(item));
  return out;
}

engine::Task<AccountingDashboard> readAccountingDashboard(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<LedgerAccount>> readLedgerAccounts(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<JournalEntrySummary>> readJournalEntries(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<InvoiceSummary>> readInvoiceSummaries(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<TaxCode>> readTaxCodes(std::shared_ptr<AccountingService> service);
// Only the accounts whose type is "expense", in their order.
engine::Task<std::vector<LedgerAccount>> readExpenseAccounts(std::shared_ptr<AccountingService> service);
// `contactType` ("customer", "vendor") only when given.
engine::Task<std::vector<AccountingContact>> readContacts(std::shared_ptr<AccountingService> service,
                                                          std::optional<std::string> contactType = std::nullopt);

engine::Task<std::vector<FiscalYear>> readFiscalYears(std::shared_ptr<AccountingService> service);
engine::Task<std::vector<AuditEntry>> readAuditLog(std::shared_ptr<AccountingService> service);

engine::Task<ContactStatement> readContactStatement(std::shared_ptr<AccountingService> service, std::int64_t contactId);
engine::Task<std::vector<AgingBucket>> readArAging(std::shared_ptr<AccountingService> service);
engine::Task<void> createVendor(std::shared_ptr<AccountingService> service, VendorDraft vendor);

engine::Task<std::vector<ReconciliationSession>> readReconciliations(std::shared_ptr<AccountingService> service);
// The journal entries as the reconciliation matches them.
engine::Task<std::vector<ReconciliationEntry>> readReconciliationEntries(std::shared_ptr<AccountingService> service);
// The accounts a statement may belong to, in their order.
engine::Task<std::vector<BankAccountChoice>> readBankAccounts(std::shared_ptr<AccountingService> service);

}  // namespace hub::accounting
