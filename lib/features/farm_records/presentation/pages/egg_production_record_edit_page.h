#pragma once
// EggProductionRecordEditPage ("/farms/:id/egg-production/:recordId"): loads
// one daily log and shows the egg production form on it; the form closes
// itself (and so this page) after a save.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_records {

class EggProductionRecordEditPage final : public engine::StatefulComponent {
 public:
  EggProductionRecordEditPage(std::int64_t farmId, std::int64_t recordId) : farmId(farmId), recordId(recordId) {}
  std::int64_t farmId;
  std::int64_t recordId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_records
