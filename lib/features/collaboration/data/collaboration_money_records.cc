/*
 * Turns the JSON the server sent into typed money records and adds up their amounts. Amounts,
 * dates and ids are looked up through one helper that treats null like an absent key, so a missing
 * field falls back to 0 or none and the rest of the record is still read. The list readers hand a
 * single-item reader to one template, which skips items that are not objects. The profit preview
 * reads its shares before it settles the returned contributions, because that figure may have to
 * be summed from them.
 */
#include "features/collaboration/data/collaboration_money_records.h"

#include "core/utils/text.h"
#include "platform/json/json_fields.h"

namespace hub::collaboration {

using nlohmann::json;

namespace money_reading {

// A key that is absent or null.
const json* present(const json& item, const char* key) {
  const json* value = platform::member(item, key);
  return value && !value->is_null() ? value : nullptr;
}

// The amount rule: no value, or none that reads as a number, is 0.
DecimalAmount amountAt(const json& item, const char* key) {
  const json* value = present(item, key);
  return value ? DecimalAmount::fromJson(*value).value_or(DecimalAmount()) : DecimalAmount();
}

// `fallback` is taken by value so that it can be moved out when no text was received. Without one
// the result is an empty string.
std::string textOf(const json& item, const char* key, std::string fallback = {}) {
  return platform::optionalAsReceived(item, key).value_or(std::move(fallback));
}

std::optional<platform::DateTime> dateAt(const json& item, const char* key) {
  const json* value = present(item, key);
  // The type test has to come first: get_ref throws on a JSON value that is not a string. A date
  // sent as a number therefore reads as none.
  if (!value || !value->is_string()) return std::nullopt;
  return platform::DateTime::parseIso(value->get_ref<const std::string&>());
}

std::optional<std::int64_t> idAt(const json& item) {
  const json* value = present(item, "id");
  return value ? platform::asIntTruncating(*value) : std::nullopt;
}

// "Return to contributors" as the preview gives it: a number, or a text
// that is not blank; anything else is no figure (0).
DecimalAmount givenContributions(const json& preview) {
  const json* value = present(preview, "total_contributions");
  // The second spelling is consulted only when the first is absent or null. With
  // "total_contributions" 0 and "totalContributions" 50 the result is 0, not 50.
  if (!value) value = present(preview, "totalContributions");
  if (!value) return {};
  if (value->is_string() && trim(value->get_ref<const std::string&>()).empty()) return {};
  // Booleans, arrays and objects stop here and never reach the number conversion.
  if (!value->is_number() && !value->is_string()) return {};
  return DecimalAmount::fromJson(*value).value_or(DecimalAmount());
}

ProfitShare shareFrom(const json& item) {
  ProfitShare share;
  share.memberName = platform::optionalAsReceived(item, "member_name");
  share.percent = amountAt(item, "contribution_percent");
  // A return that is there but no number is 0: the value is not consulted then.
  share.returned = present(item, "return_to_contributor") ? amountAt(item, "return_to_contributor")
                                                          : amountAt(item, "contribution_value");
  share.profitShare = amountAt(item, "profit_share");
  // Not read with amountAt(), which would turn an unreadable total into 0 and hide that the sum is
  // needed. With a return of 100 and a profit share of 20, a missing or unreadable total gives
  // 120, while a total sent as 0 stays 0. Both parts must be set before this point.
  const json* total = present(item, "total_return");
  const auto givenTotal = total ? DecimalAmount::fromJson(*total) : std::nullopt;
  share.total = givenTotal ? *givenTotal : share.returned + share.profitShare;
  share.paidTotal = amountAt(item, "paid_total");
  const json* paid = present(item, "is_fully_paid");
  // get<bool>() throws on other types, so is_boolean() guards it. A 1 or the text "true" leaves
  // the share not fully paid.
  share.fullyPaid = paid && paid->is_boolean() && paid->get<bool>();
  return share;
}

}  // namespace money_reading

using namespace money_reading;

ContributionRecord readContribution(const json& item) {
  ContributionRecord r;
  r.id = idAt(item);
  r.memberName = textOf(item, "member_name", "Member");
  r.type = textOf(item, "contribution_type");
  r.value = amountAt(item, "value_amount");
  r.contributedAt = dateAt(item, "contributed_at");
  r.quantityText = textOf(item, "quantity");
  r.unit = textOf(item, "unit");
  // The same key as `value`, read a second time as text: `value` goes into the sums, this one
  // keeps the wording for an edit.
  r.valueText = textOf(item, "value_amount");
  r.notes = textOf(item, "notes");
  return r;
}

SaleRecord readSale(const json& item) {
  SaleRecord r;
  r.id = idAt(item);
  // Left without a fallback, so a missing description stays distinguishable from one sent as
  // "Sale".
  r.description = platform::optionalAsReceived(item, "description");
  r.totalRevenue = amountAt(item, "total_revenue");
  r.soldAt = dateAt(item, "sold_at");
  r.totalRevenueText = textOf(item, "total_revenue");
  r.externalReference = textOf(item, "external_reference");
  return r;
}

ExpenseRecord readExpense(const json& item) {
  return {.expenseType = textOf(item, "expense_type", "Expense"),
          .amount = amountAt(item, "amount"),
          .incurredAt = dateAt(item, "incurred_at")};
}

PayoutRecord readPayout(const json& item) {
  return {.memberName = textOf(item, "member_name", "Member"),
          .amount = amountAt(item, "amount"),
          .paidAt = dateAt(item, "paid_at")};
}

ProfitPreview readProfitPreview(const std::optional<json>& answer) {
  ProfitPreview preview;
  // Anything but an object gives the default preview: amounts of 0, the mode "proportional" and no
  // shares.
  if (!answer || !answer->is_object()) return preview;
  const json& p = *answer;
  preview.totalRevenue = amountAt(p, "total_revenue");
  preview.totalExpenses = amountAt(p, "total_expenses");
  preview.netProfit = amountAt(p, "net_profit");
  preview.distributionMode = textOf(p, "distribution_mode", "proportional");
  if (const json* shares = present(p, "shares"); shares && shares->is_array())
    for (const json& item : *shares)
      if (item.is_object()) preview.shares.push_back(shareFrom(item));
  preview.returnToContributors = givenContributions(p);
  // A figure sent as 0 is replaced too, not only a missing one: shares returning 100 and 50 make
  // it 150. The shares must already be filled in.
  if (preview.returnToContributors.isZero())
    for (const auto& share : preview.shares) preview.returnToContributors += share.returned;
  return preview;
}

namespace money_reading {

template <typename Record>
std::vector<Record> readEach(const Records& items, Record (*read)(const json&)) {
  std::vector<Record> records;
  // An upper bound: skipped items make the result shorter than `items`.
  records.reserve(items.size());
  for (const json& item : items)
    if (item.is_object()) records.push_back(read(item));
  return records;
}

}  // namespace money_reading

std::vector<ContributionRecord> readContributions(const Records& items) { return readEach(items, readContribution); }
std::vector<SaleRecord> readSales(const Records& items) { return readEach(items, readSale); }
std::vector<ExpenseRecord> readExpenses(const Records& items) { return readEach(items, readExpense); }
std::vector<PayoutRecord> readPayouts(const Records& items) { return readEach(items, readPayout); }

// Adds the parsed `value` of each record, not its `valueText`, so an amount that could not be read
// adds 0. An empty list gives 0.
DecimalAmount totalContributions(const std::vector<ContributionRecord>& contributions) {
  DecimalAmount sum;
  for (const auto& c : contributions) sum += c.value;
  return sum;
}

DecimalAmount totalRevenue(const std::vector<SaleRecord>& sales) {
  DecimalAmount sum;
  for (const auto& s : sales) sum += s.totalRevenue;
  return sum;
}

DecimalAmount totalExpenses(const std::vector<ExpenseRecord>& expenses) {
  DecimalAmount sum;
  for (const auto& e : expenses) sum += e.amount;
  return sum;
}

}  // namespace hub::collaboration
