#pragma once
// The app's locations of a farm's engagement pages, built from its integer id.

#include <cstdint>
#include <string>

#include "features/farm_detail/locations/farm_locations.h"

namespace hub::engagement {

// "/farms/<id>/briefing" and "/farms/<id>/quick-log".
inline std::string briefingLocation(std::int64_t farmId) { return farm_detail::farmLocation(farmId, "briefing"); }
inline std::string quickLogLocation(std::int64_t farmId) { return farm_detail::farmLocation(farmId, "quick-log"); }

}  // namespace hub::engagement
