#pragma once
// "Record Sale" and "Edit Sale" (description, total revenue, reference),
// and "Record Expense" (expense type, amount, notes of two lines). Each
// field is checked where it is typed: a blank description or type, and an
// amount that is no number or not above 0, mark their field. "Save" runs
// `save` and closes once it is done.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_money_entries.h"
#include "features/collaboration/data/collaboration_money_records.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

struct SaleDialogProps {
  std::string currency = "MWK";
  std::optional<SaleRecord> record;  // an edit of this sale
  std::function<engine::Task<RecordOutcome>(SaleEntry)> save;
};
engine::Task<std::optional<std::string>> showSaleDialog(engine::BuildContext& context, SaleDialogProps props);

struct ExpenseDialogProps {
  std::string currency = "MWK";
  std::function<engine::Task<RecordOutcome>(ExpenseEntry)> save;
};
engine::Task<std::optional<std::string>> showExpenseDialog(engine::BuildContext& context, ExpenseDialogProps props);

}  // namespace hub::collaboration
