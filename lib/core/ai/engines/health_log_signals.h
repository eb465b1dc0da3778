#pragma once
// HealthLogSignalLoader / HealthLogContext: what a farm's cached daily logs
// of the last 30 days say about flock health, condensed into the farm-log
// signals the health triage weighs against a photo.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/task.h"

namespace hub::ai {

// Signal key → score, only the signals that fire, in the order
// "high_mortality", "rising_mortality", "egg_drop".
using HealthLogSignals = std::vector<std::pair<std::string, double>>;

struct HealthLogContext {
  bool hasLogs = false;
  std::int64_t mortalityLast7Days = 0;
  std::int64_t mortalityLast30Days = 0;
  std::int64_t eggsLast7Days = 0;
  std::int64_t eggsPrior7Days = 0;
  // Deaths of the whole window per egg of the last 7 days, in %; 0 without eggs.
  double mortalityRatePct = 0;
  // Last 7 days against days 8 to 14 back, in %; 0 without a prior week.
  double eggChangePct = 0;

  static HealthLogContext empty() { return {}; }
  HealthLogSignals toSignalScores() const;
};

class HealthLogSignalLoader {
 public:
  static constexpr int kWindowDays = 30;

  // A failing local query fails the call; without a database the context is empty.
  engine::Task<HealthLogContext> loadForFarm(std::int64_t farmServerId) const;
};

}  // namespace hub::ai
