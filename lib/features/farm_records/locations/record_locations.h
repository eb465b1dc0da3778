#pragma once
// The app's locations of one farm's records that carry a record's id.

#include <cstdint>
#include <string>

#include "features/farm_detail/locations/farm_locations.h"

namespace hub::farm_records {

inline std::string eggProductionRecordLocation(std::int64_t farmId, std::int64_t recordId) {
  return farm_detail::farmLocation(farmId, "egg-production") + "/" + std::to_string(recordId);
}

}  // namespace hub::farm_records
