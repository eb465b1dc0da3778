#pragma once
// LocalCollaboration: a shared venture of several farmers saved on the
// device, one field per column of `collaborations`.

#include <cstdint>
#include <optional>
#include <string>

#include "core/offline/sync_status.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct LocalCollaboration {
  std::string id;
  std::optional<std::int64_t> serverId;
  std::string name;
  std::string purpose;
  std::string status = "active";
  std::string distributionMode = "proportional";
  std::string currency = "MWK";
  SyncStatus syncStatus = SyncStatus::pending;
  std::int64_t localVersion = 1;
  std::optional<std::int64_t> serverVersion;
  platform::DateTime createdAt;
  platform::DateTime updatedAt;
  std::optional<platform::DateTime> deletedAt;
};

}  // namespace hub::offline
