#pragma once
// "/accounting/chart": the farm's accounts, read-only.

#include "engine/ui/component.h"

namespace hub::accounting {

class ChartOfAccountsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
