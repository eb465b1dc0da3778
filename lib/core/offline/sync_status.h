#pragma once
// SyncStatus: the synchronisation state of a local row, stored by its
// lower-case name in the row's `sync_status` column.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hub::offline {

enum class SyncStatus { pending, syncing, synced, modified, deleted, conflict, error };

// The stored text: "pending", "syncing", ...
std::string syncStatusText(SyncStatus status);
// The exact stored text back to its state; any other text (other letter case,
// empty, unknown) reads as pending, so a damaged value is pushed again rather
// than forgotten.
SyncStatus toSyncStatus(std::string_view text);
// A column value: text as above; null or any other type reads as pending.
SyncStatus syncStatusFromColumn(const nlohmann::json& value);

}  // namespace hub::offline
