#pragma once
// The invoice settings the invoicing pages change, written through the
// accounting settings (one key each) from their typed form.

#include <memory>

#include "engine/async/task.h"
#include "features/invoicing/domain/invoice_branding.h"
#include "features/invoicing/domain/payment_profile.h"

namespace hub::accounting {
class AccountingService;
}

namespace hub::invoicing {

// "invoice_branding" as the branding writes it.
engine::Task<void> saveInvoiceBranding(std::shared_ptr<accounting::AccountingService> service,
                                       InvoiceBranding branding);
// "payment_profile" as the profile writes it; the profile as stored (read
// back from what was sent, so its method keys are those a later read gives).
engine::Task<PaymentProfile> savePaymentProfile(std::shared_ptr<accounting::AccountingService> service,
                                                PaymentProfile profile);

}  // namespace hub::invoicing
