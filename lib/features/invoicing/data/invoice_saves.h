#pragma once
// The invoice editor's saves: a create (of an invoice, or of a quote for a
// lead), an update, and the send that may follow either. Each is one request
// whose answer is read as InvoiceSaveAnswer, so that the editor can keep the
// id of what a create made even when the send after it fails.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/invoicing/data/stored_invoice.h"
#include "features/invoicing/domain/invoice_draft.h"

namespace hub::accounting {
class AccountingService;
}

namespace hub::invoicing {

// The bodies of one save, written from the draft when the press happens;
// the functions below send them.
struct InvoiceSaveRequest {
  nlohmann::ordered_json body;   // the invoice's create or update
  nlohmann::ordered_json lines;  // a lead's quote: the lines with content
  std::optional<std::string> notes;
  std::optional<std::int64_t> farmId;

  // `instructions`: the payment instructions to send, empty for null.
  static InvoiceSaveRequest of(const InvoiceDraft& draft, bool markSent, bool clientHasEmail,
                               const std::string& instructions);
  // Whether any line would be sent.
  bool hasLines() const { return !lines.empty(); }
};

struct InvoiceSaveAnswer {
  std::optional<std::int64_t> id;
  std::optional<std::string> status;
  bool emailSent = false;
  StoredInvoice stored;  // the answer as a stored document
};

// A new invoice, or with `leadId` a quote for that lead.
engine::Task<InvoiceSaveAnswer> createInvoiceDocument(std::shared_ptr<accounting::AccountingService> service,
                                                      InvoiceSaveRequest request, std::optional<std::int64_t> leadId);
// A stored one; a save that marks it sent asks for no e-mail here.
engine::Task<InvoiceSaveAnswer> updateInvoiceDocument(std::shared_ptr<accounting::AccountingService> service,
                                                      std::int64_t id, InvoiceSaveRequest request, bool markSent);
engine::Task<InvoiceSaveAnswer> sendInvoiceDocument(std::shared_ptr<accounting::AccountingService> service,
                                                    std::int64_t id, bool emailClient);

}  // namespace hub::invoicing
