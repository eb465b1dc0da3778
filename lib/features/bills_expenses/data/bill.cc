/*
 * Turns the JSON of a bill into typed records. Bill::fromJson reads the head and hands the entries
 * of "lines" to BillLine::fromJson; absent keys become empty optionals or empty texts.
 */
#include "features/bills_expenses/data/bill.h"

#include "platform/json/json_fields.h"

namespace hub::bills_expenses {
namespace {

using nlohmann::json;

// An absent key and a text that does not parse both come back as none.
std::optional<platform::DateTime> billDay(const json& object, std::string_view key) {
  auto text = platform::stringAt(object, key);
  return text ? platform::DateTime::parseIso(*text) : std::nullopt;
}

}  // namespace

BillLine BillLine::fromJson(const json& line) {
  return {.description = platform::stringAt(line, "description"),
          .amountText = platform::optionalAsReceived(line, "amount").value_or(""),
          .accountId = platform::intAt(line, "account_id")};
}

Bill Bill::fromJson(const json& object) {
  Bill bill;
  bill.id = platform::intAt(object, "id");
  bill.idText = platform::optionalAsReceived(object, "id").value_or("");
  bill.billNumber = platform::stringAt(object, "bill_number");
  bill.status = platform::stringAt(object, "status");
  bill.issueDateText = platform::optionalAsReceived(object, "issue_date").value_or("");
  bill.issueDate = billDay(object, "issue_date");
  // Tells a due date that can't be read from one that wasn't sent: "soon" gives hasDueDate true
  // with dueDate empty, null gives false.
  const json* due = platform::member(object, "due_date");
  bill.hasDueDate = due && !due->is_null();
  bill.dueDate = billDay(object, "due_date");
  bill.totalText = platform::optionalAsReceived(object, "total").value_or("");
  bill.vendorName = platform::stringAt(object, "vendor_name");
  bill.vendorContactId = platform::intAt(object, "vendor_contact_id");
  bill.notes = platform::stringAt(object, "notes");
  for (const auto& line : platform::arrayAt(object, "lines")) bill.lines.push_back(BillLine::fromJson(line));
  return bill;
}

// Without a number, an id sent as 17 gives "Bill #17".
std::string Bill::title() const {
  if (billNumber) return *billNumber;
  return "Bill #" + idText;
}

}  // namespace hub::bills_expenses
