#pragma once
// Bills as the back end keeps them: the list and one bill, each fetched when a
// page first watches it, dropped when none does, fetched again on invalidate.

#include <cstdint>
#include <vector>

#include "features/bills_expenses/data/bill.h"
#include "platform/state/future_provider.h"

namespace hub::bills_expenses {

engine::Task<std::vector<Bill>> fetchBills(platform::Ref ref);
engine::Task<Bill> fetchBill(platform::Ref ref, std::int64_t id);

inline const auto billsProvider = platform::FutureProvider<std::vector<Bill>>::autoDispose(fetchBills, "billsProvider");
inline const auto billProvider = platform::FutureProvider<Bill>::family<std::int64_t>(fetchBill, true);

}  // namespace hub::bills_expenses
