/*
 * Reads a treatment record into a row, formats its days and tells whether its withdrawal still
 * runs. The rule for the end of a withdrawal is left to withdrawalEndActive, so rows and raw
 * records are judged alike.
 */
#include "features/feed_records/data/treatment_row.h"

#include "features/farm_records/data/record_value.h"
#include "features/feed_records/data/health_treatment_values.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

TreatmentRow TreatmentRow::fromJson(const nlohmann::json& record) {
  TreatmentRow row{.treatmentDate = platform::stringAt(record, "treatment_date"),
                   .withdrawalEndDate = platform::stringAt(record, "withdrawal_end_date"),
                   .medicationName = farm_records::RecordValue::at(record, "medication_name").text,
                   .treatmentType = farm_records::RecordValue::at(record, "treatment_type").text};
  // Set only for a JSON string, the same condition withdrawalActive puts on the raw record;
  // otherwise withdrawalActiveAt answers false.
  if (const auto* end = platform::member(record, "withdrawal_end_date"); end && end->is_string())
    row.withdrawalEndText = end->get<std::string>();
  return row;
}

std::string TreatmentRow::dayText(const std::optional<std::string>& day, const std::string& missing) {
  if (!day) return missing;
  const auto parsed = platform::DateTime::parseIso(*day);
  // "2025-03-05" shows as "Mar 5, 2025"; a text that is no date is shown as it came.
  return parsed ? platform::formatDate(*parsed, "MMM d, yyyy") : *day;
}

bool TreatmentRow::withdrawalActiveAt(const platform::DateTime& now) const {
  return withdrawalEndText && withdrawalEndActive(*withdrawalEndText, now);
}

}  // namespace hub::feed_records
