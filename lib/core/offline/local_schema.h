#pragma once
// The steps that build the local database's schema (version 10) and upgrade
// older files to it: the store's own tables here, every entity's and read
// cache's table from its declaration (offline_entities.h). They run on the
// database worker inside the open's one exclusive transaction; each creates
// only what is missing, so a step may meet a table or index an earlier step
// already made.

#include <functional>
#include <string>
#include <vector>

namespace platform::sqlite {
class SqlExecutor;
}

namespace hub::offline {

struct OfflineEntity;
struct OfflineReadCache;

namespace local_schema {

using platform::sqlite::SqlExecutor;

// The tables of the store itself: sync marks and the sync log.
void createStoreTables(SqlExecutor& ex);
// The on-device tools' pack downloads.
void createAiCacheTables(SqlExecutor& ex);
void createHealthScanHistoryTable(SqlExecutor& ex);
void createHealthScanHistoryIndexes(SqlExecutor& ex);
// A declared entity's table (offline_entity.h) and its indexes.
void createEntityTable(SqlExecutor& ex, const OfflineEntity& entity);
// A declared read cache's table (offline_read_cache.h) and its indexes.
void createReadCacheTable(SqlExecutor& ex, const OfflineReadCache& cache);

// The column types a column addition may use.
enum class ColumnType { Text, Integer };
// Adds `column` to `table` unless the table already has it. Both names must be
// plain identifiers (they are checked, never quoted user text).
void addColumnIfMissing(SqlExecutor& ex, const std::string& table, const std::string& column,
                        ColumnType type = ColumnType::Text);
// The same for each of `tables`, with one look at the schema for all of them.
void addColumnToEachMissingIt(SqlExecutor& ex, const std::vector<std::string>& tables, const std::string& column,
                              ColumnType type);

// A whole new file.
void onCreate(SqlExecutor& ex);
// Every step that versions after `oldVersion` added, in order. `afterStep`
// (tests only) runs after each numbered step, inside the transaction.
void onUpgrade(SqlExecutor& ex, int oldVersion, int newVersion, const std::function<void(int step)>& afterStep = {});

}  // namespace local_schema

}  // namespace hub::offline
