/*
 * Checks the score text, converts the add form's texts into the JSON record, and picks the colour
 * for a score. Validation comes first: the converters report nothing and turn unreadable text into
 * null.
 */
#include "features/farm_detail/data/health_metric_values.h"

#include "platform/json/number_text.h"

namespace hub::farm_detail {

namespace {

// A default-constructed json is null, so the key is still sent when there is no value.
nlohmann::json decimalOrNull(const std::string& text) {
  auto v = platform::parseNumber(text);
  return v ? nlohmann::json(*v) : nlohmann::json();
}

nlohmann::json countOrNull(const std::string& text) {
  // A blank count means no incidents, whereas a blank measurement means not measured and goes as
  // null.
  if (text.empty()) return 0;
  auto v = platform::parseInteger(text);
  return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

std::optional<std::string> healthScoreError(const std::string& text) {
  if (text.empty()) return std::nullopt;
  auto v = platform::parseNumber(text);
  // Both ends are allowed: "0" and "100" pass, "100.5" does not.
  if (!v || *v < 0 || *v > 100) return "Score must be between 0 and 100";
  return std::nullopt;
}

nlohmann::json healthMetricBody(std::int64_t farmId, const platform::DateTime& metricDate, const HealthMetricTexts& t) {
  nlohmann::json body;
  body["farm_id"] = farmId;
  body["metric_date"] = metricDate.toLocal().toIso8601();
  body["soil_ph"] = decimalOrNull(t.soilPh);
  body["soil_moisture"] = decimalOrNull(t.soilMoisture);
  body["temperature"] = decimalOrNull(t.temperature);
  body["humidity"] = decimalOrNull(t.humidity);
  body["pest_incidents"] = countOrNull(t.pestIncidents);
  body["disease_incidents"] = countOrNull(t.diseaseIncidents);
  body["crop_health_score"] = decimalOrNull(t.cropHealthScore);
  return body;
}

engine::Color healthScoreBandColor(double score) {
  if (score >= 80) return 0xFF2E7D32;
  if (score >= 60) return 0xFFE65100;
  return 0xFFC62828;
}

}  // namespace hub::farm_detail
