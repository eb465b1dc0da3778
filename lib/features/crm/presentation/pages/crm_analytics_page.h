#pragma once
// CrmAnalyticsPage: how the farm's sales pipeline performs, as the back end
// computes it (win rate, counts, pipeline value, time in stage, funnel,
// monthly trend, sources), with the back end's CSV export. A value of a type
// the page does not expect is shown as its text and counts as 0 in a chart,
// so one odd figure never hides the others.

#include "engine/ui/component.h"

namespace hub::crm {

class CrmAnalyticsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm
