#pragma once
// "/accounting/opening-balance": one balanced opening entry, debit one
// account and credit another for the same amount, dated the day the page
// was opened. Accounts are typed by their numeric ids.

#include "engine/ui/component.h"

namespace hub::accounting {

class OpeningBalancePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
