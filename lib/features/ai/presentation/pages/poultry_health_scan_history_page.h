#pragma once
// PoultryHealthScanHistoryPage: the health scans completed for one farm on
// this device, newest first, each opening its details.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::ai {

// A scan's icon colour: red from a confidence of 0.7, orange below.
engine::Color healthScanConfidenceColour(double confidence);

class PoultryHealthScanHistoryPage final : public engine::StatefulComponent {
 public:
  explicit PoultryHealthScanHistoryPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
