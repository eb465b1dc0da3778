#pragma once
// DailyFarmLogForm ("/farms/:id/daily-logs/new"): the general operations of
// one farm day (weather, temperature, humidity, activities, observations,
// notes) for the whole farm or one recording group, saved offline-first
// through DailyFarmLogOfflineService. Egg, feed and mortality figures are
// entered elsewhere, and a log from here carries none of them, so that it
// never reads as a day of zero eggs.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::daily_logs {

class DailyFarmLogForm final : public engine::StatefulComponent {
 public:
  explicit DailyFarmLogForm(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::daily_logs
