#pragma once
// The app's locations of one farm's daily logs.

#include <cstdint>
#include <string>

#include "features/farm_detail/locations/farm_locations.h"

namespace hub::daily_logs {

inline std::string dailyLogLocation(std::int64_t farmId, std::int64_t logId) {
  return farm_detail::farmLocation(farmId, "daily-logs") + "/" + std::to_string(logId);
}

}  // namespace hub::daily_logs
