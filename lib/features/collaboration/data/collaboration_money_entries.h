#pragma once
// What the money dialogs of a collaboration send: contributions, sales,
// expenses, payouts and the manual distribution, each checked where it is
// typed. A number is what platform::parseNumber reads ("1,500", "inf",
// "0x10" and "1e400" are not), kept exact; nothing negative goes out, and a
// sale, an expense or a payout must be above 0. Texts are trimmed when the
// body is made (an empty one goes as null).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/decimal_amount.h"
#include "features/collaboration/data/collaboration.h"

namespace hub::collaboration {

inline constexpr const char* kEnterAmountNumber = "Enter the amount as a number, for example 1500.50";
inline constexpr const char* kNotNegative = "Enter 0 or more";
inline constexpr const char* kAboveZero = "Enter an amount above 0";
inline constexpr const char* kPercentRange = "Enter a percentage from 0 to 100";
inline constexpr const char* kEnterDescription = "Enter a description";
inline constexpr const char* kEnterExpenseType = "Enter an expense type";

enum class AmountRule { zeroOrMore, aboveZero };

// A field's number, or the message the field shows. A blank optional
// field is no number and no problem.
struct AmountReading {
  std::optional<DecimalAmount> amount;
  std::string problem;
  bool ok() const { return problem.empty(); }
};
AmountReading readAmount(std::string_view text, AmountRule rule, bool optional = false);
// A percentage: blank is 0; otherwise a number from 0 to 100.
AmountReading readPercent(std::string_view text);
// "Percentages add up to 60; they must add up to 100", or none at 100 exactly.
std::optional<std::string> percentSumProblem(const std::vector<DecimalAmount>& percents);

// The five contribution types, in the order offered: {label, value sent}.
struct ContributionType {
  const char* label;
  const char* value;
};
inline constexpr ContributionType kContributionTypes[] = {
    {"Eggs", "eggs"}, {"Chicks", "chicks"}, {"Feed", "feed"}, {"Money", "money"}, {"Other", "other"}};

struct ContributionEntry {
  std::int64_t contributorUserId = 0;  // not sent by an edit
  std::string type = "eggs";
  std::optional<DecimalAmount> quantity;
  std::string unit;
  DecimalAmount value;
  std::string notes;
};

struct SaleEntry {
  std::string description;
  DecimalAmount totalRevenue;
  std::string reference;
};

struct ExpenseEntry {
  std::string expenseType;
  DecimalAmount amount;
  std::string notes;
};

struct PayoutEntry {
  std::int64_t userId = 0;
  DecimalAmount amount;
  std::string notes;
};

struct ManualShare {
  std::int64_t userId = 0;
  DecimalAmount percent;
};

// A member offered by a picker, or given a manual row.
struct MemberChoice {
  std::int64_t userId = 0;
  std::string label;
};
// Members whose status is "accepted" exactly; labelled by name, else "Member <id>".
std::vector<MemberChoice> contributorChoices(const Collaboration& collaboration);
// The same with "accepted" in any letter case.
std::vector<MemberChoice> payoutChoices(const Collaboration& collaboration);
// "accepted" exactly; labelled by name, else "Member".
std::vector<MemberChoice> manualRows(const Collaboration& collaboration);
// The signed-in user when among the choices, else the first; none without choices.
std::optional<std::int64_t> defaultChoice(const std::vector<MemberChoice>& choices, std::optional<std::int64_t> user);

}  // namespace hub::collaboration
