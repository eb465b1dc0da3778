/*
 * Turns one local farm into two JSON shapes, a row keyed by column and a map for the screens,
 * which differ in how they treat unset values.
 */
#include "features/farms/data/local_farm.h"

#include "core/offline/row_values.h"

namespace hub::offline {

nlohmann::json LocalFarm::toJson() const {
  nlohmann::json row = {
      {"name", name},
      {"description", orNull(description)},
      {"location", orNull(location)},
      {"latitude", orNull(latitude)},
      {"longitude", orNull(longitude)},
      {"total_area", orNull(totalArea)},
      {"farm_type", orNull(farmType)},
      {"status", orNull(status)},
      {"logo_url", orNull(logoUrl)},
  };
  writeSyncColumns(row, id, syncStatus);
  return row;
}

nlohmann::json LocalFarm::toApiMap() const {
  nlohmann::json map = nlohmann::json::object();
  if (serverId) map["id"] = *serverId;
  map["local_id"] = id;
  map["name"] = name;
  map["description"] = orNull(description);
  map["location"] = orNull(location);
  map["latitude"] = orNull(latitude);
  map["longitude"] = orNull(longitude);
  map["total_area"] = orNull(totalArea);
  // Unset, "farm_type" and "logo_url" are left out of the map altogether, while description,
  // location and the three numbers keep their keys. A reader must therefore test for the presence
  // of these two.
  if (farmType) map["farm_type"] = *farmType;
  map["status"] = status.value_or("active");
  if (logoUrl) map["logo_url"] = *logoUrl;
  map["sync_status"] = syncStatusText(syncStatus);
  map["updated_at"] = updatedAt.toUtc().toIso8601();
  return map;
}

}  // namespace hub::offline
