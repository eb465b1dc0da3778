#pragma once
// IncubatorRecordForm: records one batch of eggs set in an incubator
// ("/farms/:id/incubator-batches/new"), for the whole farm or one recording
// group. The hatch results come from the back end later.

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::flock_records {

class IncubatorRecordForm final : public engine::StatefulComponent {
 public:
  explicit IncubatorRecordForm(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::flock_records
