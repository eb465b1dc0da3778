/*
 * Wraps two calls of the accounting service, turning their JSON answers into an InvoiceRecord or
 * an optional id; exceptions pass through to the caller.
 */
#include "features/invoicing/data/invoice_book.h"

#include "features/accounting/data/accounting_service.h"
#include "platform/json/json_values.h"

namespace hub::invoicing {

engine::Task<InvoiceRecord> readInvoice(std::shared_ptr<accounting::AccountingService> service, std::int64_t id) {
  // The coroutine holds its own shared_ptr, which keeps the service alive across the wait.
  auto reading = service->getInvoice(id);
  auto answer = co_await reading;
  co_return InvoiceRecord::fromJson(answer);
}

engine::Task<std::optional<std::int64_t>> promoteQuote(std::shared_ptr<accounting::AccountingService> service,
                                                       std::int64_t id) {
  auto promoting = service->promoteQuoteToInvoice(id);
  auto answer = co_await promoting;
  co_return platform::intAt(answer, "id");
}

}  // namespace hub::invoicing
