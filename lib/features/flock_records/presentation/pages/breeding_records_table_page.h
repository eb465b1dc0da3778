#pragma once
// BreedingRecordsTablePage: a farm's breeding and fertility records, 20 a
// page, with a summary of the page on wide windows
// ("/farms/:id/breeding-records").

#include <cstdint>
#include <memory>

#include "engine/ui/ui.h"

namespace hub::flock_records {

class BreedingRecordsTablePage final : public engine::StatefulComponent {
 public:
  explicit BreedingRecordsTablePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::flock_records
