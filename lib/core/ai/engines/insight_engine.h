#pragma once
// InsightEngine: rule-based findings over a farm's cached daily logs of the
// last 30 days (logging gaps, feed per egg, mortality, week-on-week eggs),
// in rule order, never sorted by severity.

#include <vector>

#include "core/ai/engines/farm_insight.h"
#include "core/offline/local_daily_farm_log.h"

namespace hub::ai {

class InsightEngine {
 public:
  // Rows of one farm in any order and of any age; never empty.
  std::vector<FarmInsight> generate(const std::vector<offline::LocalDailyFarmLog>& logs) const;
};

}  // namespace hub::ai
