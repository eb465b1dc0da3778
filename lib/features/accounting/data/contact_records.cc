/*
 * Turns contact, aging and statement answers into display text, and the vendor dialog's fields
 * into a request body. The aging path has two steps: agingBuckets picks and orders the raw
 * buckets, then arAgingOf gives each its label and amount text. No state is kept between calls.
 */
#include "features/accounting/data/contact_records.h"

#include <algorithm>

#include "core/utils/text.h"
#include "platform/json/json_fields.h"

namespace hub::accounting {

using nlohmann::json;

std::string contactSubtitle(const json& contact) { return AccountingContact::fromJson(contact).subtitle(); }

json newVendorBody(const std::string& name, const std::string& email, const std::string& phone,
                   const std::string& address) {
  json body = {{"contact_type", "vendor"}, {"name", trim(name)}};
  // The list holds pointers, so the caller's strings are not copied into it. A phone of blanks
  // trims to empty, and its key is then left out of the body.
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
  // A key with no label of its own is shown as it came, so a bucket new to this list still
  // appears.
  return key;
}

std::vector<std::pair<std::string, json>> agingBuckets(const json& answer) {
  const json* buckets = platform::member(answer, "buckets");
  // A "buckets" of null counts as absent, while one of another type, such as a list, is taken and
  // then yields no buckets.
  const json& map = buckets && !buckets->is_null() ? *buckets : answer;
  std::vector<std::pair<std::string, json>> out;
  if (!map.is_object()) return out;
  // A parsed answer keeps its keys sorted, not as sent: the known buckets go
  // in age order.
  static const char* const kKnown[] = {"current", "30", "60", "90_plus"};
  // The const operator[] requires the key to exist, so contains has to be asked first.
  for (const char* key : kKnown)
    if (map.contains(key)) out.emplace_back(key, map[key]);
  // Leaving out "buckets" matters when the answer itself is the map: {"buckets": null, "30": 5}
  // gives the single bucket "30".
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
                     .openBalanceText = platform::optionalAsReceived(statement, "open_balance").value_or("")};
  for (const auto& invoice : platform::arrayAt(statement, "invoices"))
    s.invoices.push_back({.title = platform::optionalAsReceived(invoice, "invoice_number").value_or("Invoice"),
                          .status = platform::optionalAsReceived(invoice, "status").value_or(""),
                          .issueDate = platform::optionalAsReceived(invoice, "issue_date").value_or(""),
                          .totalText = platform::optionalAsReceived(invoice, "total").value_or("")});
  return s;
}

}  // namespace hub::accounting
