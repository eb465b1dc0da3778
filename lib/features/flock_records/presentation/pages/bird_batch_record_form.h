#pragma once
// BirdBatchRecordForm: records a new batch (flock) of birds of a farm
// ("/farms/:id/bird-batches/new"), for the whole farm or one recording
// group, optionally naming the incubator batch it hatched from.

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::flock_records {

class BirdBatchRecordForm final : public engine::StatefulComponent {
 public:
  explicit BirdBatchRecordForm(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::flock_records
