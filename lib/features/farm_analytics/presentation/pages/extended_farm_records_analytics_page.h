#pragma once
// One kind of a farm's detailed records (incubator batches, bird batches,
// health treatments or breeding records) over the last 30, 90 or 365 days.

#include <cstdint>

#include "engine/ui/ui.h"
#include "features/farm_analytics/data/extended_records_analytics.h"

namespace hub::farm_analytics {

class ExtendedFarmRecordsAnalyticsPage final : public engine::StatefulComponent {
 public:
  ExtendedFarmRecordsAnalyticsPage(std::int64_t farmId, ExtendedFarmRecordsKind kind) : farmId(farmId), kind(kind) {}
  std::int64_t farmId;
  ExtendedFarmRecordsKind kind;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_analytics
