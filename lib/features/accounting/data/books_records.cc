/*
 * Converts the back end's JSON objects into the records behind the accounting home and lists, and
 * builds some of their display texts. Small helpers decide how each field is read: as received
 * text, as optional text, or as a decimal amount that falls back to zero. Figures that are both
 * tested and shown are read twice, once as an amount and once as text.
 */
#include "features/accounting/data/books_records.h"

#include "platform/json/json_fields.h"

namespace hub::accounting {
namespace {

using nlohmann::json;

// A value's received text ("1500", "250.4", "JE-0001"); empty when absent.
std::string asSent(const json& object, std::string_view key) {
  const json* value = platform::member(object, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

std::optional<std::string> asSentIfPresent(const json& object, std::string_view key) {
  const json* value = platform::member(object, key);
  // An absent key and a null both become none, which lets the titles and subtitles use their
  // fallback words, such as "Invoice" for a missing number.
  if (!value || value->is_null()) return std::nullopt;
  return platform::textAsReceived(*value);
}

DecimalAmount amountAt(const json& object, std::string_view key) {
  // The member pointer is passed on unchecked, so a missing key arrives as a null pointer and
  // counts as zero.
  return DecimalAmount::fromJsonOrZero(platform::member(object, key));
}

}  // namespace

std::string booksAmountText(const DecimalAmount& amount) { return amount.grouped(2) + " MWK"; }

AccountingDashboard AccountingDashboard::fromJson(const json& object) {
  AccountingDashboard d;
  d.income = amountAt(object, "income");
  d.expenses = amountAt(object, "expenses");
  d.netIncome = amountAt(object, "net_income");
  // Bucket names are not looked at, so a new bucket joins the sum without a change here. Buckets
  // of 300 and 50 give 350, later shown as "350 MWK".
  for (const auto& [bucket, value] : platform::objectAt(object, "ar_aging").items())
    d.openReceivables += DecimalAmount::fromJsonOrZero(&value);
  d.openBills = amountAt(object, "open_bills");
  d.openBillsText = asSent(object, "open_bills");
  return d;
}

std::optional<std::string> AccountingDashboard::openReceivablesText() const {
  // The sign is tested on the exact sum, before rounding to whole units; a zero or negative sum
  // gives no text.
  if (openReceivables.sign() <= 0) return std::nullopt;
  return openReceivables.grouped(0) + " MWK";
}

LedgerAccount LedgerAccount::fromJson(const json& object) {
  // Designated initializers must follow the order in which the struct declares its fields, so
  // reordering the struct means reordering this list as well.
  return {.id = platform::optionalInt(object, "id"),
          .code = asSent(object, "code"),
          .name = asSent(object, "name"),
          .accountType = asSentIfPresent(object, "account_type")};
}

AccountingContact AccountingContact::fromJson(const json& object) {
  return {.id = platform::optionalInt(object, "id"),
          .name = asSentIfPresent(object, "name"),
          .contactType = asSent(object, "contact_type"),
          .email = asSentIfPresent(object, "email"),
          .phone = asSentIfPresent(object, "phone"),
          .farmerClientId = platform::optionalInt(object, "farmer_client_id")};
}

JournalEntrySummary JournalEntrySummary::fromJson(const json& object) {
  return {.entryNumber = asSentIfPresent(object, "entry_number"),
          .entryDate = asSent(object, "entry_date"),
          .memo = asSent(object, "memo"),
          .status = asSent(object, "status")};
}

InvoiceSummary InvoiceSummary::fromJson(const json& object) {
  // The state sits one level down, inside "fulfillment". The pointer and type tests must run
  // before get, so an invoice without that object, or with a state that is not text, simply is not
  // awaiting pickup.
  const json* state = platform::memberAt(object, {"fulfillment", "state"});
  return {.id = platform::optionalInt(object, "id"),
          .invoiceNumber = asSentIfPresent(object, "invoice_number"),
          .contactName = asSentIfPresent(object, "contact_name"),
          .totalText = asSent(object, "total"),
          .balanceDue = amountAt(object, "balance_due"),
          .balanceDueText = asSent(object, "balance_due"),
          .issueDate = asSent(object, "issue_date"),
          .status = asSent(object, "status"),
          .awaitingPickup = state && state->is_string() && state->get<std::string>() == "awaiting_pickup"};
}

std::string InvoiceSummary::subtitle() const {
  // With no contact, a total of 1500 and nothing due, this gives "Customer · 1500 MWK ·
  // 2026-01-05". The amount decides whether the due part appears, while the received text is what
  // gets printed.
  std::string out = contactName.value_or("Customer") + " · " + totalText + " MWK";
  if (balanceDue.sign() > 0) out += " · due " + balanceDueText;
  return out + " · " + issueDate;
}

TaxCode TaxCode::fromJson(const json& object) {
  // The rate is kept as text for display and is not parsed, so any calculation would need its own
  // reading of the value.
  return {.code = asSent(object, "code"), .name = asSent(object, "name"), .rateText = asSent(object, "rate_percent")};
}

}  // namespace hub::accounting
