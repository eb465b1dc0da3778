#pragma once
// OfflineInsightService: one headline insight across the user's farms, from
// the local cache alone, for the insight chip of the today card.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ai/engines/farm_insight.h"
#include "core/ai/engines/insight_engine.h"
#include "engine/async/task.h"
#include "platform/state/provider.h"

namespace hub::ai {

// The farms a headline insight looks at, by server id (none: a farm listed
// without one).
using InsightFarmIds = std::vector<std::optional<std::int64_t>>;

struct OfflineTopInsight {
  std::int64_t farmId = 0;
  FarmInsight insight;
};

class OfflineInsightService {
 public:
  static constexpr std::size_t kFarmsLooked = 5;
  static constexpr int kLookBackDays = 90;

  // `farmIds`: the farms' server ids in the order listed, none for a farm
  // without one; only the first five entries are looked at, and those
  // without an id are skipped. The first of them with cached logs in the
  // last 90 days gives its first insight that is not `info`; none without an
  // open database or without such a farm.
  engine::Task<std::optional<OfflineTopInsight>> topInsightForFarms(InsightFarmIds farmIds) const;
  // For a screen that shows the headline: asks a closed local database to
  // open first (screens do not reach the store themselves); none for no
  // farms or when it stays closed.
  engine::Task<std::optional<OfflineTopInsight>> openAndFindTopInsight(InsightFarmIds farmIds) const;

 private:
  InsightEngine insights_;
};

inline const auto offlineInsightServiceProvider = platform::Provider<std::shared_ptr<OfflineInsightService>>(
    [](platform::Ref) { return std::make_shared<OfflineInsightService>(); }, "offlineInsightServiceProvider");

}  // namespace hub::ai
