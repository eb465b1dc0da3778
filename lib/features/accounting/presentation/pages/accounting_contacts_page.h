#pragma once
// Who the farm trades with and what they owe: "/accounting/contacts" (the
// customers and vendors, adding either), "/accounting/contacts/:id/statement"
// (one contact's open balance and invoices) and "/accounting/ar/aging"
// (receivables by age).

#include <cstdint>
#include <memory>

#include "engine/ui/component.h"
// The contact texts, the vendor body and the aging buckets these pages use.
#include "features/accounting/data/contact_records.h"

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

}  // namespace hub::accounting
