#pragma once
// HealthScanHistoryRepository: the saved poultry health scans of each farm.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/offline/health_scan_history_entry.h"
#include "engine/async/task.h"

namespace hub::offline {

class HealthScanHistoryRepository {
 public:
  // Nothing without a database.
  engine::Task<void> saveAssessment(std::int64_t farmServerId, std::optional<std::string> imagePath,
                                    ai::HealthAssessmentResult result) const;
  // The farm's 50 newest scans, newest first. A row that cannot be read is
  // skipped and logged; the others still show.
  engine::Task<std::vector<HealthScanHistoryEntry>> listForFarm(std::int64_t farmServerId) const;
};

}  // namespace hub::offline
