#pragma once
// MedicationRecordForm ("/farms/:id/health-treatments/new"): one health
// treatment given on a farm, with its withdrawal period, optionally tied to an
// active bird batch and a recording group.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class MedicationRecordForm final : public engine::StatefulComponent {
 public:
  explicit MedicationRecordForm(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
