#pragma once
// LocalFarm: the device's copy of one farm, one field per column of `farms`.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/sync_status.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct LocalFarm {
  std::string id;
  std::optional<std::int64_t> serverId;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> location;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<double> totalArea;
  std::optional<std::string> farmType;
  std::optional<std::string> status;
  std::optional<std::string> logoUrl;
  SyncStatus syncStatus = SyncStatus::pending;
  std::int64_t localVersion = 1;
  std::optional<std::int64_t> serverVersion;
  platform::DateTime createdAt;
  platform::DateTime updatedAt;
  std::optional<platform::DateTime> deletedAt;

  // The row's keys with this farm's values (status as held, no default).
  nlohmann::json toJson() const;
  // The map the farm screens use: "id" only once uploaded, "local_id",
  // "status" "active" when none, "sync_status", "updated_at" in UTC.
  nlohmann::json toApiMap() const;
};

} // namespace hub::offline
