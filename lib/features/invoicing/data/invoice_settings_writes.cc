/*
 * Sends a typed form's toJson under one key of the accounting settings and finishes when the
 * service call does.
 */
#include "features/invoicing/data/invoice_settings_writes.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::invoicing {

engine::Task<void> saveInvoiceBranding(std::shared_ptr<accounting::AccountingService> service,
                                       InvoiceBranding branding) {
  auto writing = service->updateSettings({{"invoice_branding", nlohmann::json(branding.toJson())}});
  co_await writing;
}

engine::Task<PaymentProfile> savePaymentProfile(std::shared_ptr<accounting::AccountingService> service,
                                                PaymentProfile profile) {
  // Used twice, for the request and for the result, so the returned profile comes from this JSON
  // and not from the service's answer.
  const nlohmann::json stored = profile.toJson();
  auto writing = service->updateSettings({{"payment_profile", stored}});
  co_await writing;
  co_return PaymentProfile::fromJson(stored);
}

}  // namespace hub::invoicing
