#pragma once
// The journal entry editor's rules, apart from its fields: what a typed
// amount is, the running totals, when an entry is balanced, and the lines
// that are sent. Amounts are exact, so 100.004 against 100 is balanced and a
// difference of 0.1 + 0.2 − 0.3 is "0.00", never "-0.00".

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::accounting {

inline constexpr const char* kJournalAmountError = "Enter an amount of 0 or more";
inline constexpr const char* kNotBalancedMessage = "Debits must equal credits and be greater than zero";
inline constexpr const char* kTwoLinesMessage = "Add at least two lines";
inline constexpr const char* kChooseAccountMessage = "Choose an account for every line with an amount";

// One line as typed.
struct JournalLineValues {
  std::optional<std::int64_t> account;
  std::string debit;
  std::string credit;
  std::string description;
};

// A typed amount: empty (or blanks) is 0; none for text that is not a
// number, or a negative one.
std::optional<DecimalAmount> journalAmount(const std::string& text);
// The amount field's message: none for an amount journalAmount reads, "Amount
// is too large" beyond DecimalAmount's range, else kJournalAmountError.
std::optional<std::string> journalAmountError(const std::string& text);

struct JournalTotals {
  DecimalAmount debit;
  DecimalAmount credit;
  bool amountsValid = true;  // every debit and credit reads
  DecimalAmount difference() const { return debit - credit; }
  // |debit − credit| < 0.01 and debit > 0, with every amount readable.
  bool balanced() const;
};

JournalTotals journalTotals(const std::vector<JournalLineValues>& lines);

// The lines to send ({account_id, debit, credit, description?}, in order,
// lines of an account with both amounts 0 left out), or the message that
// stops the save.
std::variant<nlohmann::ordered_json, std::string> journalRequestLines(const std::vector<JournalLineValues>& lines);

}  // namespace hub::accounting
