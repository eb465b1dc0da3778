#pragma once
// LocalCollabRecord: what every child record of a collaboration carries. A
// child names its collaboration by the local id (a parent not yet uploaded)
// and by the server id.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/local_sync_fields.h"

namespace hub::offline {

struct LocalCollabRecord : LocalSyncFields {
  std::optional<std::string> collaborationLocalId;
  std::optional<std::int64_t> collaborationServerId;

  // The shared columns into a row, and back from one.
  void writeRecordColumns(nlohmann::json& row, const std::string& rowId, SyncStatus status) const;
  void readRecordColumns(const nlohmann::json& row);
};

}  // namespace hub::offline
