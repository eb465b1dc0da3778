/*
 * Carries the shared sync columns between an entity and its row. Writing takes the row id and
 * status from the caller instead of the fields, while reading fills the fields from the row.
 */
#include "core/offline/local_sync_fields.h"

#include "core/offline/row_values.h"

namespace hub::offline {

void LocalSyncFields::writeSyncColumns(nlohmann::json& row, const std::string& rowId, SyncStatus status) const {
  row["id"] = rowId;
  row["server_id"] = orNull(serverId);
  row["sync_status"] = syncStatusText(status);
  row["local_version"] = localVersion;
  row["server_version"] = orNull(serverVersion);
  row["created_at"] = toMillis(createdAt);
  row["updated_at"] = toMillis(updatedAt);
  row["deleted_at"] = toMillis(deletedAt);
}

// Fields are assigned one at a time, so a throw part way leaves the earlier ones changed.
void LocalSyncFields::readSyncColumns(const nlohmann::json& row) {
  id = requireText(row, "id");
  serverId = optionalInt(row, "server_id");
  // A missing key is passed on as a default Value, leaving the choice to syncStatusFromColumn.
  syncStatus = syncStatusFromColumn(row.value("sync_status", Value()));
  localVersion = requireInt(row, "local_version");
  serverVersion = optionalInt(row, "server_version");
  createdAt = requireDateTime(row, "created_at");
  updatedAt = requireDateTime(row, "updated_at");
  deletedAt = optionalDateTime(row, "deleted_at");
}

}  // namespace hub::offline
