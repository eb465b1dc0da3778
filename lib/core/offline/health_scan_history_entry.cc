/*
 * Turns a health assessment into a scan history entry and moves entries to and from rows of the
 * local database. A new scan passes through `fromAssessment` and then `toDbMap`; a stored one
 * comes back through `fromDbMap`. The main finding is kept twice, in columns of its own and inside
 * the JSON text, and reading a row takes it from the columns without parsing that text. The column
 * names in the two row functions must stay in step.
 */
#include "core/offline/health_scan_history_entry.h"

#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"

namespace hub::offline {

HealthScanHistoryEntry HealthScanHistoryEntry::fromAssessment(std::int64_t farmServerId, std::string id,
                                                              std::optional<std::string> imagePath,
                                                              const ai::HealthAssessmentResult& result) {
  // The finding's fields are copied here and again into the JSON below, so a change to one copy
  // needs the same change in the other.
  HealthScanHistoryEntry entry;
  entry.id = std::move(id);
  entry.farmServerId = farmServerId;
  entry.scanType = result.scanType;
  entry.conditionId = result.finding.conditionId;
  entry.conditionTitle = result.finding.title;
  entry.confidence = result.finding.confidence;
  entry.imagePath = std::move(imagePath);
  entry.usedTflite = result.usedImageModel;
  entry.usedFollowUpQuestions = result.usedFollowUpQuestions();
  entry.usedFarmLogs = result.usedFarmLogs;
  // Keys in the order readers expect them.
  nlohmann::ordered_json alternates = nlohmann::ordered_json::array();
  for (const auto& alt : result.alternates)
    alternates.push_back({{"id", alt.id}, {"label", alt.label}, {"score", alt.score}});
  nlohmann::ordered_json assessment = {{"condition_id", result.finding.conditionId},
                                       {"title", result.finding.title},
                                       {"confidence", result.finding.confidence},
                                       {"alternates", alternates},
                                       {"scan_type", ai::healthScanTypeName(result.scanType)}};
  // Stored as text, so the column receives a plain string and not a nested JSON object.
  entry.assessmentJson = assessment.dump();
  entry.scannedAt = DateTime::now();
  return entry;
}

nlohmann::json HealthScanHistoryEntry::toDbMap() const {
  return {
      {"id", id},
      {"farm_server_id", farmServerId},
      {"scan_type", ai::healthScanTypeName(scanType)},
      {"condition_id", conditionId},
      {"condition_title", conditionTitle},
      {"confidence", confidence},
      {"image_path", orNull(imagePath)},
      {"used_tflite", usedTflite ? 1 : 0},
      {"used_follow_up_questions", usedFollowUpQuestions ? 1 : 0},
      {"used_farm_logs", usedFarmLogs ? 1 : 0},
      {"assessment_json", assessmentJson},
      {"scanned_at", toMillis(scannedAt)},
  };
}

// The id is read first so that the error for an unknown scan type can name the row.
HealthScanHistoryEntry HealthScanHistoryEntry::fromDbMap(const nlohmann::json& row) {
  HealthScanHistoryEntry entry;
  entry.id = requireText(row, "id");
  entry.farmServerId = requireInt(row, "farm_server_id");
  const std::string type = requireText(row, "scan_type");
  auto scanType = ai::healthScanTypeFromName(type);
  // Without this throw an unknown type would have to pass for some known one, and the scan would
  // show under the wrong kind.
  if (!scanType) throw LocalRowError("scan " + entry.id + " has the unknown scan type \"" + type + "\"");
  entry.scanType = *scanType;
  entry.conditionId = requireText(row, "condition_id");
  entry.conditionTitle = requireText(row, "condition_title");
  entry.confidence = requireReal(row, "confidence");
  entry.imagePath = optionalText(row, "image_path");
  // Flags are written as 1 or 0. An empty column counts as 0, and a number other than 1, such as
  // 2, also reads as false.
  entry.usedTflite = optionalInt(row, "used_tflite").value_or(0) == 1;
  entry.usedFollowUpQuestions = optionalInt(row, "used_follow_up_questions").value_or(0) == 1;
  entry.usedFarmLogs = optionalInt(row, "used_farm_logs").value_or(0) == 1;
  entry.assessmentJson = requireText(row, "assessment_json");
  entry.scannedAt = requireDateTime(row, "scanned_at");
  return entry;
}

}  // namespace hub::offline
