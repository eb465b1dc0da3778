/*
 * Reads the bill list, or one bill by its id, through the accounting service that the ref
 * supplies, as the fetch functions behind the header's two providers.
 */
#include "features/bills_expenses/presentation/providers/bills_providers.h"

#include "features/accounting/data/accounting_service.h"
#include "features/bills_expenses/data/bill_book.h"

namespace hub::bills_expenses {

engine::Task<std::vector<Bill>> fetchBills(platform::Ref ref) {
  auto reading = readBills(ref.read(accounting::accountingServiceProvider));
  co_return co_await reading;
}

engine::Task<Bill> fetchBill(platform::Ref ref, std::int64_t id) {
  auto reading = readBill(ref.read(accounting::accountingServiceProvider), id);
  co_return co_await reading;
}

}  // namespace hub::bills_expenses
