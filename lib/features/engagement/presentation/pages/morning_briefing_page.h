#pragma once
// "/farms/:id/briefing": one farm's day at a glance (streak, yesterday's
// eggs, whether today is logged, open tasks and bookings, the back end's
// tips), with the way to log today.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::engagement {

class MorningBriefingPage final : public engine::StatefulComponent {
 public:
  explicit MorningBriefingPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
