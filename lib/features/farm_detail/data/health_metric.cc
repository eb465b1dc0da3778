/*
 * Decodes one health metric leniently, so a bad figure does not lose the whole record. The score
 * is read twice, as text for display and as a number for comparing.
 */
#include "features/farm_detail/data/health_metric.h"

#include "platform/intl/date_format.h"
#include "platform/json/json_fields.h"

namespace hub::farm_detail {

HealthMetric HealthMetric::fromJson(const nlohmann::json& object) {
  HealthMetric metric;
  // "2024-03-05" becomes "Mar 05, 2024", while "last week" is no date and stays as written.
  if (auto date = platform::optionalDate(object, "metric_date"))
    metric.dayTitle = platform::formatDate(*date, "MMM dd, yyyy");
  else
    metric.dayTitle = platform::textOr(object, "metric_date", "");
  metric.cropHealthScore = platform::optionalAsReceived(object, "crop_health_score");
  metric.cropHealthScoreValue = platform::realOr(object, "crop_health_score", 0);
  metric.soilPh = platform::optionalAsReceived(object, "soil_ph");
  metric.soilMoisture = platform::optionalAsReceived(object, "soil_moisture");
  metric.temperature = platform::optionalAsReceived(object, "temperature");
  metric.humidity = platform::optionalAsReceived(object, "humidity");
  return metric;
}

}  // namespace hub::farm_detail
