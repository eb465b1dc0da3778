#pragma once
// Invoices of the books read and changed as typed records.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/async/task.h"
#include "features/invoicing/data/invoice_record.h"

namespace hub::accounting {
class AccountingService;
}

namespace hub::invoicing {

engine::Task<InvoiceRecord> readInvoice(std::shared_ptr<accounting::AccountingService> service, std::int64_t id);
// The invoice the quote became; none when the answer carries no id.
engine::Task<std::optional<std::int64_t>> promoteQuote(std::shared_ptr<accounting::AccountingService> service,
                                                       std::int64_t id);

}  // namespace hub::invoicing
