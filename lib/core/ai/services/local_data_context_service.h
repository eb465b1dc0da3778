#pragma once
// LocalDataContextService: what the local store alone knows of one farm for
// the on-device tools (name, recent cached logs, cache figures, insights).
// It never calls the back end, so it answers the same offline and online.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/engines/farm_insight.h"
#include "core/ai/engines/insight_engine.h"
#include "core/offline/local_daily_farm_log.h"
#include "engine/async/task.h"
#include "platform/state/provider.h"

namespace hub::ai {

struct LocalDataContext {
  std::string farmName;
  // The 90 calendar days ending today, newest first.
  std::vector<offline::LocalDailyFarmLog> logs;
  std::optional<platform::DateTime> lastCacheAt;
  // Over the whole cache, not only the 90 days.
  std::int64_t distinctLogDays = 0;
  std::vector<FarmInsight> insights;
};

class LocalDataContextService {
 public:
  static constexpr int kContextDays = 90;

  // Without an open database: "Farm #<id>", no logs and the "no_data"
  // insight. A failing local query fails the call.
  engine::Task<LocalDataContext> buildForFarm(std::int64_t farmServerId) const;

 private:
  InsightEngine insights_;
};

inline const auto localDataContextServiceProvider = platform::Provider<std::shared_ptr<LocalDataContextService>>(
    [](platform::Ref) { return std::make_shared<LocalDataContextService>(); }, "localDataContextServiceProvider");

}  // namespace hub::ai
