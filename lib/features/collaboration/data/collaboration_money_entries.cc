/*
 * Reads the amounts and percentages typed into the money dialogs and decides which members are
 * offered. readPercent builds on readAmount and adds an upper limit, and the three member lists
 * come from one filter with two switches. Problems with typed input are returned as text to show,
 * not thrown.
 */
#include "features/collaboration/data/collaboration_money_entries.h"

#include "core/utils/text.h"

namespace hub::collaboration {

namespace {

const DecimalAmount kHundred = DecimalAmount::fromInteger(100);

// A member without a user id is left out whatever the status, which is what allows the
// dereferences below.
std::vector<MemberChoice> choices(const Collaboration& c, bool anyCase, bool idInLabel) {
  std::vector<MemberChoice> out;
  for (const auto& m : c.members) {
    const bool accepted = anyCase ? toLowerCase(m.status) == "accepted" : m.accepted();
    if (!accepted || !m.userId) continue;
    std::string label = m.named ? m.fullName : (idInLabel ? "Member " + std::to_string(*m.userId) : "Member");
    out.push_back({*m.userId, std::move(label)});
  }
  return out;
}

}  // namespace

AmountReading readAmount(std::string_view text, AmountRule rule, bool optional) {
  const std::string typed = trim(text);
  if (typed.empty() && optional) return {};
  // Tested before parsing, so an oversized number gets its own message whatever parse would make
  // of it.
  if (DecimalAmount::tooLarge(typed)) return {.problem = kAmountTooLargeMessage};
  const auto amount = DecimalAmount::parse(typed);
  if (!amount) return {.problem = kEnterAmountNumber};
  if (amount->sign() < 0) return {.problem = rule == AmountRule::aboveZero ? kAboveZero : kNotNegative};
  if (rule == AmountRule::aboveZero && amount->isZero()) return {.problem = kAboveZero};
  return {.amount = amount};
}

AmountReading readPercent(std::string_view text) {
  AmountReading reading = readAmount(text, AmountRule::zeroOrMore, true);
  if (!reading.ok()) return reading;
  // A blank field came back with neither amount nor problem; it becomes 0 here, before the
  // comparison dereferences it.
  if (!reading.amount) reading.amount = DecimalAmount();
  if (*reading.amount > kHundred) return {.problem = kPercentRange};
  return reading;
}

// There is no tolerance: 33.33 three times gives 99.99 and is reported, while 33.33, 33.33 and
// 33.34 pass. An empty list sums to 0 and is reported too.
std::optional<std::string> percentSumProblem(const std::vector<DecimalAmount>& percents) {
  DecimalAmount sum;
  for (const auto& p : percents) sum += p;
  if (sum == kHundred) return std::nullopt;
  return "Percentages add up to " + sum.exactText() + "; they must add up to 100";
}

std::vector<MemberChoice> contributorChoices(const Collaboration& c) { return choices(c, false, true); }
std::vector<MemberChoice> payoutChoices(const Collaboration& c) { return choices(c, true, true); }
std::vector<MemberChoice> manualRows(const Collaboration& c) { return choices(c, false, false); }

// An id that is returned comes from the list itself, so a user who is not among the choices is
// never preselected.
std::optional<std::int64_t> defaultChoice(const std::vector<MemberChoice>& choices, std::optional<std::int64_t> user) {
  if (choices.empty()) return std::nullopt;
  for (const auto& c : choices)
    if (user && c.userId == *user) return c.userId;
  return choices.front().userId;
}

}  // namespace hub::collaboration
