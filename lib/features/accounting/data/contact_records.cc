#include "features/accounting/data/contact_records.h"

#include <algorithm>

#include "core/utils/text.h"
#include "platform/json/json_fields.h"

namespace hub::accounting {
namespace {

using nlohmann::json;

std::string statementText(const json& object, std::string_view key) {
  const json* value = platform::member(object, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

}  // namespace

std::string contactSubtitle(const json& contact) { return AccountingContact::fromJson(contact).subtitle(); }

json newVendorBody(const std::string& name, const std::string& email, const std::string& phone,
                   const std::string& address) {
  json body = {{"contact_type", "vendor"}, {"name", trim(name)}};
  for (const auto& [key, value] : {std::pair{"email", &email}, {"phone", &phone}, {"address", &address}}) {
    const std::string text = trim(*value);
    if (!text.empty()) body[key] = text;
  }
  return body;
}

std::string agingBucketLabel(const std::string& key) {
  if (key == "current") return "Current";
  if (key == "30") return "1–30 days";
  if (key == "60") return "31–60 days";
  if (key == "90_plus") return "90+ days";
  return key;
}

std::vector<std::pair<std::string, json>> agingBuckets(const json& answer) {
  const json* buckets = platform::member(answer, "buckets");
  const json& map = buckets && !buckets->is_null() ? *buckets : answer;
  std::vector<std::pair<std::string, json>> out;
  if (!map.is_object()) return out;
  // A parsed answer keeps its keys sorted, not as sent: the known buckets go
  // in age order.
  static const char* const kKnown[] = {"current", "30", "60", "90_plus"};
  for (const char* key : kKnown)
    if (map.contains(key)) out.emplace_back(key, map[key]);
  for (const auto& [key, value] : map.items())
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown) && key != "buckets")
      out.emplace_back(key, value);
  return out;
}

std::vector<AgingBucket> arAgingOf(const json& answer) {
  std::vector<AgingBucket> out;
  for (const auto& [key, value] : agingBuckets(answer))
    out.push_back({.label = agingBucketLabel(key), .amountText = platform::textAsReceived(value)});
  return out;
}

ContactStatement ContactStatement::fromJson(const json& statement) {
  ContactStatement s{.contact = AccountingContact::fromJson(platform::objectAt(statement, "contact")),
                     .openBalanceText = statementText(statement, "open_balance")};
  for (const auto& invoice : platform::arrayAt(statement, "invoices"))
    s.invoices.push_back({.title = platform::optionalAsReceived(invoice, "invoice_number").value_or("Invoice"),
                          .status = statementText(invoice, "status"),
                          .issueDate = statementText(invoice, "issue_date"),
                          .totalText = statementText(invoice, "total")});
  return s;
}

}  // namespace hub::accounting
