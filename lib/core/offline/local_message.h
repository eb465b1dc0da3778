#pragma once
// LocalMessage: an outgoing chat message queued on the device, one field per
// column of `messages`.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/sync_status.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct LocalMessage {
  std::string id;
  std::optional<std::int64_t> serverId;
  std::string roomId;
  std::string content;
  std::string messageType = "text";
  // The sending user's id.
  std::int64_t senderId = 0;
  std::string deliveryStatus = "queued";
  SyncStatus syncStatus = SyncStatus::pending;
  std::int64_t localVersion = 1;
  std::optional<std::int64_t> serverVersion;
  platform::DateTime createdAt;
  platform::DateTime updatedAt;
  std::optional<platform::DateTime> deletedAt;

  nlohmann::json toJson() const;
};

}  // namespace hub::offline
