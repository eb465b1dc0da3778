#include "features/invoicing/data/invoice_settings_reads.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::invoicing {

engine::Task<std::vector<InvoiceTemplateMeta>> readInvoiceTemplates(
    std::shared_ptr<accounting::AccountingService> service) {
  auto listing = service->getInvoiceTemplates();
  std::vector<InvoiceTemplateMeta> templates;
  for (const auto& item : co_await listing) templates.push_back(InvoiceTemplateMeta::fromJson(item));
  co_return templates;
}

engine::Task<PaymentProfile> readPaymentProfile(std::shared_ptr<accounting::AccountingService> service) {
  auto reading = service->getSettings();
  co_return paymentProfileOfSettings(co_await reading);
}

engine::Task<InvoiceBranding> readInvoiceBranding(std::shared_ptr<accounting::AccountingService> service) {
  auto reading = service->getSettings();
  co_return invoiceBrandingOfSettings(co_await reading);
}

}  // namespace hub::invoicing
