/*
 * Writes the editor's bill as the JSON body for creating or updating it, with keys in the order
 * they are inserted. Optional values left unset are omitted, apart from the emptied texts of a
 * stored bill.
 */
#include "features/bills_expenses/data/bill_draft.h"

#include "features/accounting/data/accounting_service.h"

namespace hub::bills_expenses {

nlohmann::ordered_json BillDraft::toJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["issue_date"] = accounting::localDayText(issueDate);
  if (dueDate) out["due_date"] = accounting::localDayText(*dueDate);
  if (vendorId) out["vendor_contact_id"] = *vendorId;
  for (const auto& [key, text] : {std::pair{"bill_number", &billNumber}, {"notes", &notes}}) {
    if (!text->empty())
      out[key] = *text;
    else if (stored)
      out[key] = nullptr;
  }
  nlohmann::ordered_json sent = nlohmann::ordered_json::array();
  for (const auto& line : lines) {
    // Pairs that begin with a string make nlohmann build an object here, not an array.
    nlohmann::ordered_json entry = {{"description", line.description}, {"amount", line.amount.toJson()}};
    if (line.accountId) entry["account_id"] = *line.accountId;
    sent.push_back(std::move(entry));
  }
  out["lines"] = std::move(sent);
  return out;
}

}  // namespace hub::bills_expenses
