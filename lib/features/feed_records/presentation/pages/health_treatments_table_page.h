#pragma once
// HealthTreatmentsTablePage ("/farms/:id/health-treatments"): the farm's
// treatments, 20 to a page, each telling whether its withdrawal period still
// runs; a switch narrows the list to those that do.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class HealthTreatmentsTablePage final : public engine::StatefulComponent {
 public:
  explicit HealthTreatmentsTablePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
