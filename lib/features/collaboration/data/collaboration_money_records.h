#pragma once
// The money records of a collaboration's detail page, typed from the lists
// the server sent: contributions, sales, expenses, payouts and the profit
// preview with its shares. Every amount is exact (DecimalAmount); one that
// is missing or does not read as a number counts as 0. Texts an edit starts
// from are kept as received ("1500" stays 1500, "1500.0" stays 1500.0).
// Dates keep what the server wrote: a time with a zone is its UTC day, a
// zoneless one the day as written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/decimal_amount.h"
#include "features/collaboration/data/collaboration_lists.h"
#include "platform/intl/date_time.h"

namespace hub::collaboration {

struct ContributionRecord {
  std::optional<std::int64_t> id;  // none on the device's copy: no edit, no delete
  std::string memberName = "Member";
  std::string type;  // as sent, empty when absent
  DecimalAmount value;
  std::optional<platform::DateTime> contributedAt;
  // What an edit starts from, each as received (empty when absent).
  std::string quantityText, unit, valueText, notes;
};

struct SaleRecord {
  std::optional<std::int64_t> id;
  std::optional<std::string> description;  // as sent; "Sale" is shown without one
  DecimalAmount totalRevenue;
  std::optional<platform::DateTime> soldAt;
  std::string totalRevenueText, externalReference;
  std::string shownDescription() const { return description.value_or("Sale"); }
};

struct ExpenseRecord {
  std::string expenseType = "Expense";
  DecimalAmount amount;
  std::optional<platform::DateTime> incurredAt;
};

struct PayoutRecord {
  std::string memberName = "Member";
  DecimalAmount amount;
  std::optional<platform::DateTime> paidAt;
};

struct ProfitShare {
  std::optional<std::string> memberName;  // as sent
  std::string shownName() const { return memberName.value_or("Member"); }
  DecimalAmount percent;
  // The return: `return_to_contributor`, or `contribution_value` without
  // one. The total: `total_return`, or the return plus the profit share
  // when that is absent or no number.
  DecimalAmount returned, profitShare, total, paidTotal;
  bool fullyPaid = false;  // only the JSON boolean true
};

struct ProfitPreview {
  DecimalAmount totalRevenue, totalExpenses, netProfit;
  // `total_contributions` (else `totalContributions`) when not 0, else the
  // sum of the shares' returns.
  DecimalAmount returnToContributors;
  std::string distributionMode = "proportional";
  std::vector<ProfitShare> shares;
};

ContributionRecord readContribution(const nlohmann::json& item);
SaleRecord readSale(const nlohmann::json& item);
ExpenseRecord readExpense(const nlohmann::json& item);
PayoutRecord readPayout(const nlohmann::json& item);
// None (no preview loaded) reads as an empty preview.
ProfitPreview readProfitPreview(const std::optional<nlohmann::json>& preview);

// A list as the tabs show it: every item that is an object, in order.
std::vector<ContributionRecord> readContributions(const Records& items);
std::vector<SaleRecord> readSales(const Records& items);
std::vector<ExpenseRecord> readExpenses(const Records& items);
std::vector<PayoutRecord> readPayouts(const Records& items);

// The sums the tabs show, exact.
DecimalAmount totalContributions(const std::vector<ContributionRecord>& contributions);
DecimalAmount totalRevenue(const std::vector<SaleRecord>& sales);
DecimalAmount totalExpenses(const std::vector<ExpenseRecord>& expenses);

}  // namespace hub::collaboration
