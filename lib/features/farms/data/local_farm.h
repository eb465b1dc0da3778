#pragma once
// LocalFarm: the device's copy of one farm, one field per column of `farms`.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/local_sync_fields.h"

namespace hub::offline {

struct LocalFarm : LocalSyncFields {
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> location;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<double> totalArea;
  std::optional<std::string> farmType;
  std::optional<std::string> status;
  std::optional<std::string> logoUrl;

  // The row's keys with this farm's values (status as held, no default).
  nlohmann::json toJson() const;
  // The map the farm screens use: "id" only once uploaded, "local_id",
  // "status" "active" when none, "sync_status", "updated_at" in UTC.
  nlohmann::json toApiMap() const;
};

}  // namespace hub::offline
