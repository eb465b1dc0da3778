#pragma once
// "/accounting/expenses/new": one business expense with an optional photo of
// its receipt, uploaded as soon as it is picked.

#include "engine/ui/component.h"

namespace hub::bills_expenses {

class ExpenseEditorPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::bills_expenses
