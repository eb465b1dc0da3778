#pragma once
// One vendor bill as the back end keeps it, read leniently: every key may be
// missing. Figures and the issue day the pages show as they were sent ("12.8"
// stays "12.8"); the days the detail and the editor format are parsed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::bills_expenses {

struct BillLine {
  std::optional<std::string> description;
  std::string amountText;  // as sent, empty when absent
  std::optional<std::int64_t> accountId;

  static BillLine fromJson(const nlohmann::json& line);
  bool operator==(const BillLine&) const = default;
};

struct Bill {
  std::optional<std::int64_t> id;
  std::string idText;  // as sent, for a bill without a number
  std::optional<std::string> billNumber;
  std::optional<std::string> status;
  std::string issueDateText;  // as sent, empty when absent
  std::optional<platform::DateTime> issueDate;
  bool hasDueDate = false;  // present and not null, whether it reads or not
  std::optional<platform::DateTime> dueDate;
  std::string totalText;  // as sent, empty when absent
  std::optional<std::string> vendorName;
  std::optional<std::int64_t> vendorContactId;
  std::optional<std::string> notes;
  std::vector<BillLine> lines;  // "lines" when it is a list, else none

  static Bill fromJson(const nlohmann::json& bill);
  bool operator==(const Bill&) const = default;

  // "bill_number" as text, else "Bill #" and the id.
  std::string title() const;
  // "paid" (exact) hides every payment and edit action.
  bool isPaid() const { return status == "paid"; }
  std::string statusText() const { return status.value_or(""); }
};

}  // namespace hub::bills_expenses
