#pragma once
// "/accounting/bank-import": a pasted bank statement, validated by the back
// end into a preview with per-row verdicts and totals, then committed as
// draft journal entries. The pasted text is kept through every step.

#include "engine/ui/component.h"

namespace hub::accounting {

class BankImportPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
