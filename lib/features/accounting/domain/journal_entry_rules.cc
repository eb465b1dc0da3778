/*
 * Judges the lines of a journal entry and builds the request from them. Typed amounts pass through
 * journalAmount for the field's message, the totals and the request alike, so the three agree on
 * what is readable. A save runs journalTotals, then balanced, and only then reads the amounts
 * again for sending.
 */
#include "features/accounting/domain/journal_entry_rules.h"

#include "core/utils/text.h"

namespace hub::accounting {

std::optional<DecimalAmount> journalAmount(const std::string& text) {
  const std::string typed = trim(text);
  if (typed.empty()) return DecimalAmount();
  auto amount = DecimalAmount::parse(typed);
  if (!amount || amount->sign() < 0) return std::nullopt;
  return amount;
}

std::optional<std::string> journalAmountError(const std::string& text) {
  if (journalAmount(text)) return std::nullopt;
  return std::string(DecimalAmount::tooLarge(text) ? kAmountTooLargeMessage : kJournalAmountError);
}

bool JournalTotals::balanced() const {
  // The limit itself is outside: 100.01 against 100 differs by exactly one cent and is not
  // balanced.
  static const DecimalAmount cent = *DecimalAmount::parse("0.01");
  return amountsValid && difference().abs() < cent && debit.sign() > 0;
}

JournalTotals journalTotals(const std::vector<JournalLineValues>& lines) {
  JournalTotals totals;
  for (const auto& line : lines) {
    auto debit = journalAmount(line.debit);
    auto credit = journalAmount(line.credit);
    // An unreadable amount only clears the flag; the readable ones are still added, so the sums
    // then cover just part of the entry.
    if (!debit || !credit) totals.amountsValid = false;
    if (debit) totals.debit += *debit;
    if (credit) totals.credit += *credit;
  }
  return totals;
}

std::variant<nlohmann::ordered_json, std::string> journalRequestLines(const std::vector<JournalLineValues>& lines) {
  // This check has to stay first: it proves that every amount reads, and the dereferences below
  // rely on that.
  if (!journalTotals(lines).balanced()) return std::string(kNotBalancedMessage);
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& line : lines) {
    const DecimalAmount debit = *journalAmount(line.debit);
    const DecimalAmount credit = *journalAmount(line.credit);
    const bool hasAmount = !debit.isZero() || !credit.isZero();
    // A line whose amount would silently drop out makes the sent entry
    // differ from the one on screen.
    if (!line.account) {
      if (hasAmount) return std::string(kChooseAccountMessage);
      continue;
    }
    if (!hasAmount) continue;
    nlohmann::ordered_json item = {
        {"account_id", *line.account}, {"debit", debit.toJson()}, {"credit", credit.toJson()}};
    const std::string description = trim(line.description);
    if (!description.empty()) item["description"] = description;
    out.push_back(std::move(item));
  }
  // Counted after the empty lines are left out. A single line with debit 50 and credit 50 is
  // balanced, yet stops here.
  if (out.size() < 2) return std::string(kTwoLinesMessage);
  return out;
}

}  // namespace hub::accounting
