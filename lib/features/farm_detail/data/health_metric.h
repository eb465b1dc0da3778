#pragma once
// HealthMetric: one of a farm's health metrics, as
// "/farmers/farms/<farm>/health-metrics" lists it for the Health tab. The
// figures keep the text they came with, as the tab shows them.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_detail {

struct HealthMetric {
  // "metric_date" written "MMM dd, yyyy"; a text that is no ISO-8601 date as
  // it came; "" when missing or not text.
  std::string dayTitle;
  // The score as it came (none when missing or null) and as a number (0
  // when it does not read as one).
  std::optional<std::string> cropHealthScore;
  double cropHealthScoreValue = 0;
  std::optional<std::string> soilPh, soilMoisture, temperature, humidity;

  // Lenient: a member that is missing or of another kind reads as none.
  static HealthMetric fromJson(const nlohmann::json& object);
  friend bool operator==(const HealthMetric&, const HealthMetric&) = default;
};

}  // namespace hub::farm_detail
