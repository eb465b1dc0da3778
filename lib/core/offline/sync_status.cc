/*
 * Converts sync states to their stored column text and back through one shared name table.
 */
#include "core/offline/sync_status.h"

#include <array>

#include <nlohmann/json.hpp>

namespace hub::offline {

namespace {
// Must follow the order of the SyncStatus enumerators, since both directions cast between index
// and enum value: "synced" is index 2.
constexpr std::array<std::string_view, 7> kNames = {"pending", "syncing",  "synced", "modified",
                                                    "deleted", "conflict", "error"};
}

std::string syncStatusText(SyncStatus status) { return std::string(kNames.at(static_cast<size_t>(status))); }

SyncStatus toSyncStatus(std::string_view text) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<SyncStatus>(i);
  return SyncStatus::pending;
}

SyncStatus syncStatusFromColumn(const nlohmann::json& value) {
  return value.is_string() ? toSyncStatus(value.get_ref<const std::string&>()) : SyncStatus::pending;
}

}  // namespace hub::offline
