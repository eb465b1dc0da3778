#pragma once
// Settling a row that the pull marked "conflict": which tables may hold one,
// how its two versions are read and shown, and the two writes that settle it.
// The table comes from a fixed allow-list (never spliced from a location),
// and taking the server's version writes only real columns of that table
// that are not the row's own bookkeeping.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

// The offline tables that have sync_status and conflict_data: the generic
// push's, then the other entities' whose pull may make a conflict.
std::vector<std::string> conflictTables();
bool isConflictTable(const std::string& table);

// "total_area" → "Total Area".
std::string formatConflictKey(const std::string& column);
// The keys a version list leaves out (ids, sync bookkeeping, times).
bool isHiddenConflictKey(const std::string& key);

// conflict_data decoded: an object; other text as {"raw": text}; none when empty.
std::optional<nlohmann::json> serverVersionOf(const nlohmann::json& conflictData);

// The columns "Use Server" writes: keys of the server version that name a
// column of the table, except id, the times and the sync bookkeeping, or the
// record as its stored payload, or both, as the entity's declaration says
// (OfflineConflicts::useServer).
nlohmann::json serverColumnsToWrite(const std::string& table, const nlohmann::json& serverVersion,
                                    const std::vector<std::string>& tableColumns);

struct ConflictRow {
  std::string table;
  std::string id;
  std::string title;  // name, title or summary when the row has one
};

// Every row in "conflict" of every allowed table.
engine::Task<std::vector<ConflictRow>> listConflicts(std::shared_ptr<platform::sqlite::Database> db);
// The row of `id` in an allowed table; none when the table is not allowed or no row has the id.
engine::Task<std::optional<nlohmann::json>> loadConflictRow(std::shared_ptr<platform::sqlite::Database> db,
                                                            std::string table, std::string id);
// "modified" for the push, or, for a row deleted here, the state in which the
// push sends its deletion.
engine::Task<void> keepLocalVersion(std::shared_ptr<platform::sqlite::Database> db, std::string table, std::string id);
// "synced" with the server's values; a deletion made here is dropped.
engine::Task<void> useServerVersion(std::shared_ptr<platform::sqlite::Database> db, std::string table, std::string id,
                                    std::optional<nlohmann::json> serverVersion);

}  // namespace hub::offline
