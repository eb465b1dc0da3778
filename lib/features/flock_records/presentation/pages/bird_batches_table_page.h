#pragma once
// BirdBatchesTablePage: a farm's bird batches, 20 a page, optionally of one
// status, with the survival of each ("/farms/:id/bird-batches").

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::flock_records {

class BirdBatchesTablePage final : public engine::StatefulComponent {
 public:
  explicit BirdBatchesTablePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::flock_records
