#pragma once
// AdminAccountingService: every farmer's invoices, 20 a page, for platform
// review, and the withdrawal of an invoice's public share link.

#include <cstdint>
#include <memory>

#include "core/network/api_client.h"
#include "features/admin/data/invoice_summary.h"
#include "platform/state/provider.h"

namespace hub::admin {

class AdminAccountingService {
 public:
  explicit AdminAccountingService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<InvoiceSummariesAnswer> getInvoices(int page);
  engine::Task<void> revokeShare(std::int64_t invoiceId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminAccountingService> createAdminAccountingService(platform::Ref ref);

inline const auto adminAccountingServiceProvider = platform::Provider<std::shared_ptr<AdminAccountingService>>(
    createAdminAccountingService, "adminAccountingServiceProvider");

}  // namespace hub::admin
