#pragma once
// "/credit-score": the signed-in farmer's credit and trust report — the
// overall score, its components, the eligibility it brings and tips.

#include "engine/ui/component.h"

namespace hub::credit_score {

class CreditScorePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::credit_score
