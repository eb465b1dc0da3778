#pragma once
// CreditTrustBadge: a farmer's credit score, grade and trust tier.

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"

namespace hub::credit_score {

class CreditTrustBadge final : public engine::StatelessComponent {
 public:
  CreditTrustBadge(nlohmann::json summary, bool compact) : summary(std::move(summary)), compact(compact) {}
  nlohmann::json summary;
  bool compact;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::credit_score
