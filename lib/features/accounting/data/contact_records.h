#pragma once
// A contact's statement and the receivables by age as their pages show them,
// the texts those pages use for contacts, and the body of a new vendor.
// Figures are shown as sent.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/accounting/data/books_records.h"

namespace hub::accounting {

// "vendor · a@agro.mw": the type, then the e-mail, else the phone.
std::string contactSubtitle(const nlohmann::json& contact);

// What the vendor dialog asks for.
struct VendorDraft {
  std::string name;
  std::string email;
  std::string phone;
  std::string address;
};
// The vendor body: type and trimmed name, then only the filled fields.
nlohmann::json newVendorBody(const std::string& name, const std::string& email, const std::string& phone,
                             const std::string& address);

std::string agingBucketLabel(const std::string& key);
// The buckets of an aging answer ("buckets", else the answer itself): the
// known ones from the newest to the oldest, then any others.
std::vector<std::pair<std::string, nlohmann::json>> agingBuckets(const nlohmann::json& answer);

struct AgingBucket {
  std::string label;
  std::string amountText;
  bool operator==(const AgingBucket&) const = default;
};
// The buckets of agingBuckets, labelled.
std::vector<AgingBucket> arAgingOf(const nlohmann::json& answer);

struct StatementInvoice {
  std::string title;  // the number, else "Invoice"
  std::string status;
  std::string issueDate;
  std::string totalText;
  bool operator==(const StatementInvoice&) const = default;
};

struct ContactStatement {
  AccountingContact contact;
  std::string openBalanceText;
  std::vector<StatementInvoice> invoices;

  static ContactStatement fromJson(const nlohmann::json& statement);
  bool operator==(const ContactStatement&) const = default;
};

}  // namespace hub::accounting
