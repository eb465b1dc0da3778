#pragma once
// The cards of the dashboard's today panel: what needs the farmer's or the
// customer's attention now, with the pages that deal with it; and the
// placeholder shown while the record loads.

#include "engine/ui/ui.h"
#include "features/engagement/data/today_records.h"

namespace hub::engagement {

class FarmerTodayCard final : public engine::StatelessComponent {
 public:
  explicit FarmerTodayCard(FarmerToday today) : today(std::move(today)) {}
  FarmerToday today;
  engine::Node build(engine::BuildContext& context) const override;
};

class CustomerTodayCard final : public engine::StatelessComponent {
 public:
  explicit CustomerTodayCard(CustomerToday today) : today(std::move(today)) {}
  CustomerToday today;
  engine::Node build(engine::BuildContext& context) const override;
};

class TodaySkeleton final : public engine::StatelessComponent {
 public:
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::engagement
