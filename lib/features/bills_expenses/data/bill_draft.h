#pragma once
// What the bill editor sends: the bill's days, vendor, number, notes and
// lines, written in the order the back end's form lists them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "platform/intl/date_time.h"

namespace hub::bills_expenses {

struct BillLineEntry {
  std::string description;  // trimmed
  DecimalAmount amount;
  std::optional<std::int64_t> accountId;
};

struct BillDraft {
  // A stored bill: an emptied text goes as null, so that the server clears it.
  bool stored = false;
  platform::DateTime issueDate;
  std::optional<platform::DateTime> dueDate;
  std::optional<std::int64_t> vendorId;
  std::string billNumber;  // trimmed; empty: left out (new) or null (stored)
  std::string notes;       // the same
  std::vector<BillLineEntry> lines;

  // issue_date, due_date (when set), vendor_contact_id (when chosen),
  // bill_number, notes, then lines of {description, amount, account_id only
  // when chosen}; days as the local "yyyy-MM-dd", amounts as exact numbers.
  nlohmann::ordered_json toJson() const;
};

}  // namespace hub::bills_expenses
