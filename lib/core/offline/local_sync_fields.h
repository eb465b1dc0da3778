#pragma once
// LocalSyncFields: the columns every synced entity row carries, whatever its
// table: the local id, the server's id once uploaded, the sync state, the
// two versions the conflict rule compares and the row's times.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/sync_status.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct LocalSyncFields {
  std::string id;
  std::optional<std::int64_t> serverId;
  SyncStatus syncStatus = SyncStatus::pending;
  std::int64_t localVersion = 1;
  std::optional<std::int64_t> serverVersion;
  platform::DateTime createdAt;
  platform::DateTime updatedAt;
  std::optional<platform::DateTime> deletedAt;

  // Into a row under `rowId` and `status`, and back from one (LocalRowError
  // for a required column that is missing or of the wrong type).
  void writeSyncColumns(nlohmann::json& row, const std::string& rowId, SyncStatus status) const;
  void readSyncColumns(const nlohmann::json& row);
};

}  // namespace hub::offline
