/*
 * Maps farms to rows of the device's `farms` table and back. A new farm is filled in as a
 * LocalFarm and handed to the base class's createLocal, while the lookup by server id runs its own
 * query and reads the row it finds through fromDbMap. toDbMap and fromDbMap are two directions of
 * one mapping, so a column changed in one has to be matched in the other.
 */
#include "features/farms/data/farm_local_repository.h"

namespace hub::offline {

engine::Task<LocalFarm> FarmLocalRepository::createFarm(std::string name, std::optional<std::string> description,
                                                        std::optional<std::string> location,
                                                        std::optional<double> latitude, std::optional<double> longitude,
                                                        std::optional<double> totalArea,
                                                        std::optional<std::string> logoUrl) const {
  LocalFarm farm;
  farm.name = std::move(name);
  farm.description = std::move(description);
  farm.location = std::move(location);
  farm.latitude = latitude;
  farm.longitude = longitude;
  farm.totalArea = totalArea;
  farm.logoUrl = std::move(logoUrl);
  farm.status = "active";
  // One clock reading fills both times, so a new farm starts with createdAt equal to updatedAt.
  farm.createdAt = farm.updatedAt = DateTime::now();
  auto creating = createLocal(std::move(farm));
  co_return co_await creating;
}

engine::Task<std::optional<LocalFarm>> FarmLocalRepository::getByServerId(std::int64_t serverId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  std::string where = "server_id = ? AND deleted_at IS NULL";
  platform::sqlite::Args args{serverId};
  // Adds the owner's limit to the condition and its arguments together; it has to run before the
  // query below takes its copies of them.
  LocalOwner::restrict(where, args);
  auto reading = db->query(tableName(), {.where = where, .whereArgs = args, .limit = 1});
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return fromDbMap(rows.front());
}

Row FarmLocalRepository::toDbMap(const LocalFarm& farm, const std::string& id, SyncStatus status) const {
  Row row = farm.toJson();
  row["id"] = id;
  // A farm without a status is stored as "active". These assignments follow toJson so that they
  // replace whatever it wrote under the same keys.
  row["status"] = farm.status.value_or("active");
  row["sync_status"] = syncStatusText(status);
  return row;
}

LocalFarm FarmLocalRepository::fromDbMap(const Row& row) const {
  LocalFarm farm;
  farm.readSyncColumns(row);
  farm.name = requireText(row, "name");
  farm.description = optionalText(row, "description");
  farm.location = optionalText(row, "location");
  farm.latitude = optionalReal(row, "latitude");
  farm.longitude = optionalReal(row, "longitude");
  farm.totalArea = optionalReal(row, "total_area");
  farm.farmType = optionalText(row, "farm_type");
  farm.status = optionalText(row, "status");
  farm.logoUrl = optionalText(row, "logo_url");
  return farm;
}

}  // namespace hub::offline
