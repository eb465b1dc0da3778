/*
 * Copies the columns that a collaboration's child rows share between the struct and a JSON row,
 * the sync columns first. An id that isn't set is written as null; both methods must name the same
 * columns.
 */
#include "features/collaboration/data/local_collab_record.h"

#include "core/offline/row_values.h"

namespace hub::offline {

void LocalCollabRecord::writeRecordColumns(nlohmann::json& row, const std::string& rowId, SyncStatus status) const {
  writeSyncColumns(row, rowId, status);
  row["collaboration_local_id"] = orNull(collaborationLocalId);
  row["collaboration_server_id"] = orNull(collaborationServerId);
}

void LocalCollabRecord::readRecordColumns(const nlohmann::json& row) {
  readSyncColumns(row);
  collaborationLocalId = optionalText(row, "collaboration_local_id");
  collaborationServerId = optionalInt(row, "collaboration_server_id");
}

}  // namespace hub::offline
