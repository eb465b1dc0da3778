#pragma once
// HealthScanHistoryEntry: one saved poultry health scan of a farm
// (`health_scan_history`).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ai/health_assessment_result.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct HealthScanHistoryEntry {
  std::string id;
  std::int64_t farmServerId = 0;
  ai::HealthScanType scanType = ai::HealthScanType::droppings;
  std::string conditionId;
  std::string conditionTitle;
  double confidence = 0;
  std::optional<std::string> imagePath;
  bool usedTflite = false;
  bool usedFollowUpQuestions = false;
  bool usedFarmLogs = false;
  // "condition_id", "title", "confidence", "alternates" [{"id","label","score"}], "scan_type".
  std::string assessmentJson;
  platform::DateTime scannedAt;
  friend bool operator==(const HealthScanHistoryEntry&, const HealthScanHistoryEntry&) = default;

  // Scanned now.
  static HealthScanHistoryEntry fromAssessment(std::int64_t farmServerId, std::string id,
                                               std::optional<std::string> imagePath,
                                               const ai::HealthAssessmentResult& result);
  nlohmann::json toDbMap() const;
  // Throws LocalRowError for a row that cannot be read (an unknown scan type).
  static HealthScanHistoryEntry fromDbMap(const nlohmann::json& row);
};

}  // namespace hub::offline
