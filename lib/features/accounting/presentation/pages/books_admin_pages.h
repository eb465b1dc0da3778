#pragma once
// The books' administrative pages, online only:
// "/accounting/settings": how settlements and sales post, saved one key at a
//   time, with links to the invoice payment details and branding;
// "/accounting/fiscal": the fiscal years and their periods, creating the
//   current calendar year when there is none;
// "/accounting/audit": the back end's log of accounting actions.

#include "engine/ui/component.h"

namespace hub::accounting {

class AccountingSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

class FiscalPeriodsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

class AccountingAuditLogPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
