#pragma once
// Bills as the back end keeps them: the list and one bill, each fetched when a
// page first watches it, dropped when none does, fetched again on invalidate.

#include <cstdint>

#include "features/accounting/data/accounting_service.h"
#include "platform/state/future_provider.h"

namespace hub::bills_expenses {

using accounting::Json;
using accounting::JsonList;

engine::Task<JsonList> fetchBills(platform::Ref ref);
engine::Task<Json> fetchBill(platform::Ref ref, std::int64_t id);

inline const auto billsProvider = platform::FutureProvider<JsonList>::autoDispose(fetchBills, "billsProvider");
inline const auto billProvider = platform::FutureProvider<Json>::family<std::int64_t>(fetchBill, true);

// "bill_number" as text, else "Bill #" and the id.
std::string billTitle(const Json& bill);
// "paid" (exact) hides every payment and edit action.
bool billIsPaid(const Json& bill);

}  // namespace hub::bills_expenses
