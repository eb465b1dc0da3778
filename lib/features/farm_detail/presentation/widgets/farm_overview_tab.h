#pragma once
// FarmOverviewTab: the "Overview" tab of a farm's detail screen: the farm's
// information card, shortcuts to add a record or a health metric, and (for
// those who may) the danger zone with "Delete all records" and "Delete farm".

#include <cstdint>
#include <optional>

#include "engine/ui/ui.h"
#include "features/farm_detail/data/farm_detail_record.h"

namespace hub::farm_detail {

class FarmOverviewTab final : public engine::StatefulComponent {
 public:
  FarmOverviewTab(std::int64_t farmId, std::optional<FarmDetailRecord> farm, bool canDelete,
                  engine::Callback onRecordsDeleted)
      : farmId(farmId), farm(std::move(farm)), canDelete(canDelete), onRecordsDeleted(std::move(onRecordsDeleted)) {}
  std::int64_t farmId;                   // the route's id, when the farm map has none
  std::optional<FarmDetailRecord> farm;  // none: "No farm data available"
  bool canDelete;
  // After "Delete all records" the farm's screen is opened afresh; when it is
  // the page the router already shows, it reloads itself through this.
  engine::Callback onRecordsDeleted;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
