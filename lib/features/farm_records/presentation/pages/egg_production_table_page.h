#pragma once
// EggProductionTablePage ("/farms/:id/egg-production/table"): a farm's egg
// production, one row per daily log, 20 at a time; summary tiles and a
// sortable table on wide windows, cards leading to the record's editor on
// narrow ones; optionally limited to a date range.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_records {

class EggProductionTablePage final : public engine::StatefulComponent {
 public:
  explicit EggProductionTablePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_records
