#pragma once
// The invoice settings and the template catalogue the invoicing pages read,
// as their typed forms.

#include <memory>
#include <vector>

#include "engine/async/task.h"
#include "features/invoicing/domain/invoice_branding.h"
#include "features/invoicing/domain/payment_profile.h"

namespace hub::accounting {
class AccountingService;
}

namespace hub::invoicing {

engine::Task<std::vector<InvoiceTemplateMeta>> readInvoiceTemplates(
    std::shared_ptr<accounting::AccountingService> service);
// "payment_profile" of the accounting settings.
engine::Task<PaymentProfile> readPaymentProfile(std::shared_ptr<accounting::AccountingService> service);
// "invoice_branding" of the accounting settings.
engine::Task<InvoiceBranding> readInvoiceBranding(std::shared_ptr<accounting::AccountingService> service);

}  // namespace hub::invoicing
