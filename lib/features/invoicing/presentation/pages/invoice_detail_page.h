#pragma once
// "/accounting/invoices/:id": one invoice or quote, read-only, and the place
// to act on it: edit, PDF, public link, mark as sent, void, promote a quote,
// collection status and payments received.

#include <cstdint>
#include <memory>

#include <string>
#include <vector>

#include "engine/ui/component.h"
#include "features/invoicing/domain/invoice_detail.h"

namespace hub::invoicing {

class InvoiceDetailPage final : public engine::StatefulComponent {
 public:
  explicit InvoiceDetailPage(std::int64_t invoiceId) : invoiceId(invoiceId) {}
  std::int64_t invoiceId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The "How to pay" block: the invoice's payment methods, one row each, or
// its instructions when it has no methods; nothing when both are empty.
struct InvoicePaymentDisplayProps {
  std::vector<PaymentMethodRowText> paymentMethods;
  std::string paymentInstructions;  // trimmed
};

class InvoicePaymentDisplay final : public engine::StatelessComponent {
 public:
  explicit InvoicePaymentDisplay(InvoicePaymentDisplayProps props) : props(std::move(props)) {}
  InvoicePaymentDisplayProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::invoicing
