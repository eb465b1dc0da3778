#pragma once
// "/accounting/reconciliation": reconciliation sessions for a bank account
// and statement period, and the link of one journal entry at a time to the
// selected session.

#include "engine/ui/component.h"

namespace hub::accounting {

class ReconciliationPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
