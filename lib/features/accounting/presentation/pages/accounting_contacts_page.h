#pragma once
// Who the farm trades with and what they owe: "/accounting/contacts" (the
// customers and vendors, adding either), "/accounting/contacts/:id/statement"
// (one contact's open balance and invoices) and "/accounting/ar/aging"
// (receivables by age).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"

namespace hub::accounting {

class AccountingContactsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

class ContactStatementPage final : public engine::StatefulComponent {
 public:
  explicit ContactStatementPage(std::int64_t contactId) : contactId(contactId) {}
  std::int64_t contactId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

class ArAgingPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// "vendor · a@agro.mw": the type, then the e-mail, else the phone.
std::string contactSubtitle(const nlohmann::json& contact);
// The vendor body: type and trimmed name, then only the filled fields.
nlohmann::json newVendorBody(const std::string& name, const std::string& email, const std::string& phone,
                             const std::string& address);
std::string agingBucketLabel(const std::string& key);
// The buckets of an aging answer ("buckets", else the answer itself): the
// known ones from the newest to the oldest, then any others.
std::vector<std::pair<std::string, nlohmann::json>> agingBuckets(const nlohmann::json& answer);

}  // namespace hub::accounting
