/*
 * Builds the ids and texts of sessions, entries and accounts from single JSON records. The three
 * fromJson methods share shownAsSent for texts and integerId for ids, so an id sent as text still
 * appears in a title while the record's own id stays empty.
 */
#include "features/accounting/data/reconciliation_records.h"

namespace hub::accounting {
namespace {

using nlohmann::json;

std::string shownAsSent(const json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

std::optional<std::int64_t> integerId(const json& record) {
  auto it = record.find("id");
  // 7 is read as an id; "7" and 7.0 are not, as the parser keeps the latter as a floating-point
  // number.
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

}  // namespace

ReconciliationSession ReconciliationSession::fromJson(const json& s) {
  if (!s.is_object()) return {};
  return {.id = integerId(s),
          .title = "Rec #" + shownAsSent(s, "id") + " · " + shownAsSent(s, "statement_end_date"),
          .subtitle = shownAsSent(s, "status") + " · balance " + shownAsSent(s, "ending_balance")};
}

ReconciliationEntry ReconciliationEntry::fromJson(const json& e) {
  if (!e.is_object()) return {};
  auto number = e.find("entry_number");
  return {.id = integerId(e),
          .title = number == e.end() || number->is_null() ? "Entry #" + shownAsSent(e, "id")
                                                          : shownAsSent(e, "entry_number"),
          .subtitle = shownAsSent(e, "entry_date") + " · " + shownAsSent(e, "memo")};
}

std::optional<BankAccountChoice> BankAccountChoice::fromJson(const json& account) {
  // The object test has to come first because value throws on anything else. A missing
  // account_type becomes null, which differs from "asset".
  if (!account.is_object() || account.value("account_type", json()) != "asset") return std::nullopt;
  auto id = integerId(account);
  if (!id) return std::nullopt;
  return BankAccountChoice{.id = *id, .label = shownAsSent(account, "code") + " " + shownAsSent(account, "name")};
}

}  // namespace hub::accounting
