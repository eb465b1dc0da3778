#pragma once
// "/accounting/invoices/new" and "/accounting/invoices/:id/edit": writing a
// new invoice, changing a stored invoice or quote, and writing a sales quote
// for a CRM lead ("?lead_id="). A save, as a draft or marked as sent, lands
// on the invoice detail.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/ui/component.h"

namespace hub::invoicing {

struct InvoiceEditorArgs {
  std::optional<std::int64_t> invoiceId;  // edit mode
  std::optional<std::int64_t> leadId;     // a quote for that lead
  std::optional<std::int64_t> contactId;  // the customer of a new invoice
};

class InvoiceEditorPage final : public engine::StatefulComponent {
 public:
  explicit InvoiceEditorPage(InvoiceEditorArgs args = {}) : args(args) {}
  InvoiceEditorArgs args;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::invoicing
