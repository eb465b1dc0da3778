#pragma once
// The app's locations of one farm's feed lots.

#include <cstdint>
#include <string>

#include "features/farm_detail/locations/farm_locations.h"

namespace hub::feed_records {

inline std::string feedLotLocation(std::int64_t farmId, std::int64_t lotId) {
  return farm_detail::farmLocation(farmId, "feed-lots") + "/" + std::to_string(lotId);
}
// The feed usage form with the lot chosen.
inline std::string newFeedRecordForLotLocation(std::int64_t farmId, std::int64_t lotId) {
  return farm_detail::farmLocation(farmId, "feed-records/new") + "?feed_lot_id=" + std::to_string(lotId);
}

}  // namespace hub::feed_records
