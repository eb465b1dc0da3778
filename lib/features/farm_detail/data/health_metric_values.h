#pragma once
// A farm health metric as the add form sends it and as the Health tab shows
// it: the form's texts turned into the record, the score's rule and band.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/color.h"
#include "platform/intl/date_time.h"

namespace hub::farm_detail {

struct HealthMetricTexts {
  std::string soilPh, soilMoisture, temperature, humidity, pestIncidents, diseaseIncidents, cropHealthScore;
};

// "Score must be between 0 and 100" unless the text is empty or a number
// from 0 to 100.
std::optional<std::string> healthScoreError(const std::string& text);

// The POST body. Decimal fields are null when empty
// or not a number; incident counts are 0 when empty and null when not a
// whole number (the form refuses such texts under their fields before it
// builds the body). "metric_date" is the zoneless local time.
nlohmann::json healthMetricBody(std::int64_t farmId, const platform::DateTime& metricDate,
                                const HealthMetricTexts& texts);

// Green from 80, orange from 60, red below.
engine::Color healthScoreBandColor(double score);

}  // namespace hub::farm_detail
