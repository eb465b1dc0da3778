#pragma once
// IncubatorBatchesTablePage: a farm's incubator batches, 20 a page, with the
// back end's hatch rate and whether each has hatched
// ("/farms/:id/incubator-batches").

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::flock_records {

class IncubatorBatchesTablePage final : public engine::StatefulComponent {
 public:
  explicit IncubatorBatchesTablePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::flock_records
