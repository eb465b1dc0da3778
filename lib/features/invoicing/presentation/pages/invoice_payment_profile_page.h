#pragma once
// "/accounting/payment-details": the seller's payment profile (cash, up to
// two bank accounts, two mobile-money accounts and two payment links), with
// a live preview of the instructions invoices will carry. After a save the
// page closes with the saved PaymentProfile, for the invoice editor that
// opened it.

#include <memory>

#include "engine/ui/component.h"
#include "engine/ui/text_editing_controller.h"
#include "features/invoicing/domain/payment_profile.h"

namespace hub::invoicing {

inline constexpr const char* kNoPaymentMethodMessage =
    "Add at least one payment method (bank, mobile money, link, or cash)";

// The rows of the form, one text per field of their entry, used as typed.
struct BankForm {
  engine::TextEditingController accountName, bankName, accountNumber, phone;
  explicit BankForm(const PaymentProfileBank& entry = {});
  PaymentProfileBank toEntry() const;
};

struct MobileForm {
  engine::TextEditingController provider, accountName, phone;
  explicit MobileForm(const PaymentProfileMobileMoney& entry = {});
  PaymentProfileMobileMoney toEntry() const;
};

struct UrlForm {
  engine::TextEditingController label, url;
  explicit UrlForm(const PaymentProfileUrl& entry = {});
  PaymentProfileUrl toEntry() const;
};

class InvoicePaymentProfilePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::invoicing
