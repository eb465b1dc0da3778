#pragma once
// CreditTrustBadge: a farmer's public credit and trust summary for buyers.
// `compact`: a pill-shaped chip for a product card ("Trust B · 71"); else a
// flat card with the score box, "Credit score · B" and the tier, orders and
// reviews line. It words and colours what it is given; callers that have no
// summary show no badge.

#include "engine/ui/component.h"
#include "features/credit_score/data/credit_summary.h"

namespace hub::credit_score {

class CreditTrustBadge final : public engine::StatelessComponent {
 public:
  CreditTrustBadge(CreditSummary summary, bool compact) : summary(std::move(summary)), compact(compact) {}
  CreditSummary summary;
  bool compact;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::credit_score
