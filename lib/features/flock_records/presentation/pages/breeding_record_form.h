#pragma once
// BreedingRecordForm: records one breeding and fertility observation of a
// farm ("/farms/:id/breeding-records/new"), for the whole farm or one
// recording group.

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::flock_records {

class BreedingRecordForm final : public engine::StatefulComponent {
 public:
  explicit BreedingRecordForm(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::flock_records
