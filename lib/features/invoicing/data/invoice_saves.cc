/*
 * Turns a draft into a request and sends it by one of several service calls.
 * InvoiceSaveRequest::of prepares both forms a save may need, the full body and the separate
 * lines, notes and farm, and the create or update function picks the parts it sends. Each call's
 * JSON answer goes through answerOf, so callers get the same result type; failures arrive as
 * exceptions.
 */
#include "features/invoicing/data/invoice_saves.h"

#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "platform/json/json_values.h"

namespace hub::invoicing {
namespace {

InvoiceSaveAnswer answerOf(nlohmann::json answer) {
  // The id, status and email flag are read before the answer is moved into stored below. A missing
  // email flag counts as not sent.
  InvoiceSaveAnswer read{.id = platform::intAt(answer, "id"),
                         .status = platform::stringAt(answer, "status"),
                         .emailSent = platform::boolAt(answer, "email_sent") == true};
  read.stored = StoredInvoice::fromJson(std::move(answer));
  return read;
}

}  // namespace

InvoiceSaveRequest InvoiceSaveRequest::of(const InvoiceDraft& draft, bool markSent, bool clientHasEmail,
                                          const std::string& instructions) {
  InvoiceSaveRequest request;
  request.lines = draft.buildLinePayload(!markSent);
  request.body = draft.payload(markSent, clientHasEmail);
  // Empty instructions are sent as an explicit null, so the key is present in the body either way.
  request.body["payment_instructions"] =
      instructions.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(instructions);
  const std::string notes = trim(draft.notes.text());
  // Notes made only of white space leave the field unset.
  if (!notes.empty()) request.notes = notes;
  request.farmId = draft.farmId;
  return request;
}

engine::Task<InvoiceSaveAnswer> createInvoiceDocument(std::shared_ptr<accounting::AccountingService> service,
                                                      InvoiceSaveRequest request, std::optional<std::int64_t> leadId) {
  // A quote from a lead sends only the farm, lines and notes; the prepared body, payment
  // instructions included, is used just on the other path.
  if (leadId) {
    auto creating =
        service->createInvoiceFromLead(*leadId, request.farmId, std::move(request.lines), std::move(request.notes));
    auto answer = co_await creating;
    co_return answerOf(std::move(answer));
  }
  auto creating = service->createInvoice(std::move(request.body));
  auto answer = co_await creating;
  co_return answerOf(std::move(answer));
}

engine::Task<InvoiceSaveAnswer> updateInvoiceDocument(std::shared_ptr<accounting::AccountingService> service,
                                                      std::int64_t id, InvoiceSaveRequest request, bool markSent) {
  // Overrides whatever the body held under this key, so an update that marks the invoice sent does
  // not also ask for the client email.
  if (markSent) request.body["send_email_to_client"] = false;
  auto updating = service->updateInvoice(id, std::move(request.body));
  auto answer = co_await updating;
  co_return answerOf(std::move(answer));
}

engine::Task<InvoiceSaveAnswer> sendInvoiceDocument(std::shared_ptr<accounting::AccountingService> service,
                                                    std::int64_t id, bool emailClient) {
  auto sending = service->sendInvoice(id, emailClient);
  auto answer = co_await sending;
  co_return answerOf(std::move(answer));
}

}  // namespace hub::invoicing
