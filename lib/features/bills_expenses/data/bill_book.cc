/*
 * Sits between the accounting service and the bill pages: it awaits the service's JSON answers and
 * turns them into Bill records or, for a save, into an id. Errors are not caught here, so the
 * awaiting caller has to handle them.
 */
#include "features/bills_expenses/data/bill_book.h"

#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "platform/json/json_values.h"

namespace hub::bills_expenses {

engine::Task<std::vector<Bill>> readBills(std::shared_ptr<accounting::AccountingService> service) {
  auto reading = service->getBills();
  auto answer = co_await reading;
  co_return accounting::recordsOf<Bill>(answer);
}

engine::Task<Bill> readBill(std::shared_ptr<accounting::AccountingService> service, std::int64_t id) {
  auto reading = service->getBill(id);
  auto answer = co_await reading;
  co_return Bill::fromJson(answer);
}

// Service and draft are taken by value, so the coroutine frame owns them across the wait.
engine::Task<std::optional<std::int64_t>> saveBill(std::shared_ptr<accounting::AccountingService> service,
                                                   std::optional<std::int64_t> id, BillDraft draft) {
  if (id) {
    auto updating = service->updateBill(*id, draft.toJson());
    co_await updating;
    co_return id;
  }
  auto creating = service->createBill(draft.toJson());
  const nlohmann::json stored = co_await creating;
  co_return platform::intAt(stored, "id");
}

}  // namespace hub::bills_expenses
