#pragma once
// BriefingEngine: a farm's morning briefing from its cached logs and
// insights: yesterday's log, missed days of the last week, urgent insights.

#include <string>
#include <vector>

#include "core/ai/engines/farm_insight.h"
#include "core/offline/local_daily_farm_log.h"

namespace hub::ai {

struct MorningBriefingResult {
  std::string greeting;
  std::vector<std::string> lines;  // never empty
};

class BriefingEngine {
 public:
  // `insights` in the insight engine's order; only the first two are read.
  MorningBriefingResult generate(const std::string& farmName, const std::vector<offline::LocalDailyFarmLog>& logs,
                                 const std::vector<FarmInsight>& insights) const;
};

}  // namespace hub::ai
