/*
 * Awaits one call on the accounting service per function and turns the JSON answer into invoicing
 * types. The profile and the branding are parts of the same settings answer, yet each function
 * asks for it anew.
 */
#include "features/invoicing/data/invoice_settings_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::invoicing {

engine::Task<std::vector<InvoiceTemplateMeta>> readInvoiceTemplates(
    std::shared_ptr<accounting::AccountingService> service) {
  auto listing = service->getInvoiceTemplates();
  const auto items = co_await listing;
  std::vector<InvoiceTemplateMeta> templates;
  for (const auto& item : items) templates.push_back(InvoiceTemplateMeta::fromJson(item));
  co_return templates;
}

// The shared_ptr comes by value, so the coroutine's own copy keeps the service alive while it is
// suspended.
engine::Task<PaymentProfile> readPaymentProfile(std::shared_ptr<accounting::AccountingService> service) {
  auto reading = service->getSettings();
  auto answer = co_await reading;
  co_return paymentProfileOfSettings(answer);
}

engine::Task<InvoiceBranding> readInvoiceBranding(std::shared_ptr<accounting::AccountingService> service) {
  auto reading = service->getSettings();
  auto answer = co_await reading;
  co_return invoiceBrandingOfSettings(answer);
}

}  // namespace hub::invoicing
