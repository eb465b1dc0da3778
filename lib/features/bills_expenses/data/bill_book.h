#pragma once
// The bills of the books as typed records: the list, one bill, and a save
// that answers where the stored bill is.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/task.h"
#include "features/bills_expenses/data/bill.h"
#include "features/bills_expenses/data/bill_draft.h"

namespace hub::accounting {
class AccountingService;
}

namespace hub::bills_expenses {

engine::Task<std::vector<Bill>> readBills(std::shared_ptr<accounting::AccountingService> service);
engine::Task<Bill> readBill(std::shared_ptr<accounting::AccountingService> service, std::int64_t id);
// Updates the bill `id`, or creates one without it; the stored bill's id
// (none when a create's answer carries no id).
engine::Task<std::optional<std::int64_t>> saveBill(std::shared_ptr<accounting::AccountingService> service,
                                                   std::optional<std::int64_t> id, BillDraft draft);

}  // namespace hub::bills_expenses
