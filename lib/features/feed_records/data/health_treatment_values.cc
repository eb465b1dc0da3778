#include "features/feed_records/data/health_treatment_values.h"

#include "core/utils/text.h"
#include "features/farm_records/data/record_field_values.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::feed_records {

using farm_records::optionalTextValue;

using nlohmann::json;

const std::vector<std::pair<std::string, std::string>>& treatmentTypeOptions() {
  static const std::vector<std::pair<std::string, std::string>> options = {{"vaccination", "Vaccination"},
                                                                           {"medication", "Medication"},
                                                                           {"supplement", "Supplement"},
                                                                           {"deworming", "Deworming"},
                                                                           {"other", "Other"}};
  return options;
}

namespace {

json wholeNumberOrNull(const std::string& text) {
  auto days = platform::parseInteger(text);
  return days ? json(*days) : json(nullptr);
}

// "yyyy-MM-dd" and nothing more.
bool isBareDate(const std::string& text) {
  const std::string t = trim(text);
  return t.size() == 10 && t[4] == '-' && t[7] == '-';
}

// A day written without a time of day, or with a zoneless midnight
// ("2025-03-05", "2025-03-05T00:00:00.000"): the form of a whole calendar
// day. The text decides for a bare date, whose midnight a zone may skip.
bool isWholeDay(const std::string& text, const platform::DateTime& end) {
  if (isBareDate(text)) return true;
  return !end.isUtc() && end.hour() == 0 && end.minute() == 0 && end.second() == 0 && end.microsecond() == 0;
}

}  // namespace

json treatmentRecordBody(const TreatmentEntry& e) {
  json body = json::object();
  body["farm_id"] = e.farmId;
  body["treatment_date"] = e.day.startOfDay().toIso8601();
  body["treatment_type"] = e.treatmentType;
  body["symptoms"] = optionalTextValue(e.symptoms);
  body["medication_name"] = e.medicationName;
  body["dosage"] = optionalTextValue(e.dosage);
  body["duration_days"] = wholeNumberOrNull(e.durationDays);
  body["withdrawal_period_days"] = wholeNumberOrNull(e.withdrawalDays);
  body["notes"] = optionalTextValue(e.notes);
  if (e.batchId) body["batch_id"] = *e.batchId;
  if (e.groupId) body["group_id"] = *e.groupId;
  return body;
}

bool withdrawalActive(const json& treatment, const platform::DateTime& now) {
  const json* value = platform::member(treatment, "withdrawal_end_date");
  return value && value->is_string() && withdrawalEndActive(value->get<std::string>(), now);
}

bool withdrawalEndActive(const std::string& text, const platform::DateTime& now) {
  auto end = platform::DateTime::parseIso(trim(text));
  if (!end) return false;
  if (isWholeDay(text, *end)) {
    // The first instant after the last day: the next day's midnight, even where the last one began later.
    const auto next = end->addDays(1);
    end = platform::DateTime::local(next.year(), next.month(), next.day());
  }
  return now < *end;
}

}  // namespace hub::feed_records
