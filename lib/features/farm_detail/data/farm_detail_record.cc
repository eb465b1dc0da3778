/*
 * Copies a farm object into a record, ids as integers and everything else as text. Dates stay
 * unparsed until established() formats them.
 */
#include "features/farm_detail/data/farm_detail_record.h"

#include "features/farm_detail/data/farm_detail_values.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

FarmDetailRecord FarmDetailRecord::fromJson(const nlohmann::json& farm) {
  FarmDetailRecord r;
  r.id = platform::intAt(farm, "id");
  r.farmerId = platform::intAt(farm, "farmer_id");
  const nlohmann::json* local = platform::member(farm, "local_id");
  const nlohmann::json* owner = platform::member(farm, "farmer_id");
  // This tests the raw owner value, not the id read above, so an owner in any non-null form rules
  // the flag out. A "local_id" of 5 with a null "farmer_id" gives true; with "farmer_id" 7 it
  // gives false. canManageFarm falls back on this flag when a farmer's record has no owner id.
  r.ownLocalCopy = local && !local->is_null() && (!owner || owner->is_null());
  r.name = farmText(farm, "name");
  r.status = farmText(farm, "status");
  r.location = farmText(farm, "location");
  r.totalArea = farmText(farm, "total_area");
  r.latitude = farmText(farm, "latitude");
  r.longitude = farmText(farm, "longitude");
  r.establishedDate = farmText(farm, "established_date");
  r.description = farmText(farm, "description");
  r.logoUrl = farmText(farm, "logo_url");
  return r;
}

std::optional<std::string> FarmDetailRecord::established(const char* pattern) const {
  if (!establishedDate) return std::nullopt;
  auto date = platform::DateTime::parseIso(*establishedDate);
  if (!date) return establishedDate;
  return platform::formatDate(*date, pattern);
}

}  // namespace hub::farm_detail
