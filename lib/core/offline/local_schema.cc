/*
 * Builds the local SQLite schema by composing statements as text and running them on the executor
 * it is given. A new file goes through onCreate, which makes the present shape in one pass; an
 * older one goes through onUpgrade, which replays numbered steps. Both take entity and cache
 * tables from the same declarations, so an entity column declared later must also name its step in
 * addedInSteps, or a file that already has the table does not get it from the upgrade.
 */
#include "core/offline/local_schema.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "core/offline/offline_entities.h"
#include "platform/sqlite/sql_executor.h"
#include "platform/sqlite/sqlite_error.h"

namespace hub::offline::local_schema {

namespace {

// SQLite matches IF NOT EXISTS on the index name alone: new columns under an old name leave an
// existing file's index as it was.
void createIndex(SqlExecutor& ex, const std::string& name, const std::string& table, const std::string& columns) {
  ex.rawExecute("CREATE INDEX IF NOT EXISTS " + name + " ON " + table + "(" + columns + ")");
}

// The table name is joined into the text, so callers check it as an identifier first. An unknown
// table gives no rows and reads as not having the column.
bool hasColumn(SqlExecutor& ex, const std::string& table, const std::string& column) {
  for (const auto& row : ex.rawQuery("PRAGMA table_info(" + table + ")"))
    if (row.value("name", "") == column) return true;
  return false;
}

// Declared types are the code's own text; checked all the same, since they
// go into the statement as they stand.
void requireColumnType(const std::string& type) {
  // Letters, digits, spaces and a few marks pass, so "TEXT DEFAULT 'queued'" is accepted while a
  // comma, bracket or semicolon throws.
  for (char c : type)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '\'' || c == '_' || c == '.' || c == '-'))
      throw std::invalid_argument("Unexpected column type: " + type);
}

// A declared column added to an older file's table.
void addDeclaredColumn(SqlExecutor& ex, const std::string& table, const OfflineColumn& column) {
  platform::sqlite::requireIdentifier(table);
  platform::sqlite::requireIdentifier(column.name);
  requireColumnType(column.type);
  // SQLite has no IF NOT EXISTS for ADD COLUMN, and the column is already there when an earlier
  // step created the table from the full declaration.
  if (hasColumn(ex, table, column.name)) return;
  // SQLite refuses to add a NOT NULL column without a non-null default, so a column added by a
  // step must declare one or allow null.
  ex.rawExecute("ALTER TABLE " + table + " ADD COLUMN " + column.name + " " + column.type);
}

bool inSteps(const std::vector<int>& steps, int step) {
  return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Columns {id, TEXT PRIMARY KEY} and {name, TEXT} on table t become "CREATE TABLE IF NOT EXISTS t
// (id TEXT PRIMARY KEY, name TEXT)". Constraints and index columns go in unchecked, so they must
// be the code's own text.
void createTable(SqlExecutor& ex, const std::string& table, const std::vector<OfflineColumn>& columns,
                 const std::vector<std::string>& constraints, const std::vector<OfflineIndex>& indexes) {
  platform::sqlite::requireIdentifier(table);
  std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (";
  bool first = true;
  for (const auto& column : columns) {
    platform::sqlite::requireIdentifier(column.name);
    requireColumnType(column.type);
    sql.append(first ? "" : ", ").append(column.name).append(" ").append(column.type);
    first = false;
  }
  // SQLite's grammar wants table constraints after the last column definition.
  for (const auto& constraint : constraints) sql.append(", ").append(constraint);
  sql.append(")");
  ex.rawExecute(sql);
  // Indexes are created even when the table already existed, so an existing table must already
  // have the columns they name.
  for (const auto& index : indexes) createIndex(ex, index.name, table, index.columns);
}

}  // namespace

// onUpgrade does not call this, so a change to these two tables reaches new files only and needs a
// step of its own. The owner column is not declared here; LocalOwner::prepareSchema adds it.
void createStoreTables(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS sync_metadata (id INTEGER PRIMARY "
      "KEY AUTOINCREMENT, entity_type TEXT NOT NULL, "
      "last_sync_at INTEGER, last_sync_status TEXT, sync_error TEXT, "
      "created_at INTEGER NOT NULL, "
      "updated_at INTEGER NOT NULL)");
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS sync_logs (id INTEGER PRIMARY KEY "
      "AUTOINCREMENT, entity_type TEXT NOT NULL, "
      "entity_id TEXT NOT NULL, action TEXT NOT NULL, status TEXT "
      "NOT NULL, error_message TEXT, "
      "retry_count INTEGER DEFAULT 0, created_at INTEGER NOT NULL)");
  createIndex(ex, "idx_sync_logs_entity", "sync_logs", "entity_type, entity_id");
}

void createEntityTable(SqlExecutor& ex, const OfflineEntity& entity) {
  createTable(ex, entity.table, entity.columns, entity.constraints, entity.indexes);
}

void createReadCacheTable(SqlExecutor& ex, const OfflineReadCache& cache) {
  createTable(ex, cache.table, cache.columns, {}, cache.indexes);
}

// The pack id is the primary key, so a pack has one row, whatever its version.
void createAiCacheTables(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS ai_pack_downloads (pack_id TEXT "
      "PRIMARY KEY, version TEXT NOT NULL, "
      "status TEXT NOT NULL DEFAULT 'pending', bytes_downloaded "
      "INTEGER DEFAULT 0, total_bytes INTEGER, "
      "local_path TEXT, checksum TEXT, installed_at INTEGER, "
      "updated_at INTEGER NOT NULL)");
}

// Used for new files and by upgrade step 4; editing the text changes nothing in a file that
// already has the table.
void createHealthScanHistoryTable(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS health_scan_history (id TEXT "
      "PRIMARY KEY, farm_server_id INTEGER NOT NULL, "
      "scan_type TEXT NOT NULL, condition_id TEXT NOT NULL, "
      "condition_title TEXT NOT NULL, confidence REAL NOT NULL, "
      "image_path TEXT, used_tflite INTEGER NOT NULL DEFAULT 0, "
      "used_follow_up_questions INTEGER NOT NULL DEFAULT 0, "
      "used_farm_logs INTEGER NOT NULL DEFAULT 0, assessment_json "
      "TEXT NOT NULL, scanned_at INTEGER NOT NULL)");
}

void createHealthScanHistoryIndexes(SqlExecutor& ex) {
  createIndex(ex, "idx_health_scan_history_farm", "health_scan_history", "farm_server_id");
  createIndex(ex, "idx_health_scan_history_date", "health_scan_history", "scanned_at");
}

// The new column has no default, so rows already in the table read null in it.
void addColumnIfMissing(SqlExecutor& ex, const std::string& table, const std::string& column, ColumnType type) {
  platform::sqlite::requireIdentifier(table);
  platform::sqlite::requireIdentifier(column);
  if (hasColumn(ex, table, column)) return;
  ex.rawExecute("ALTER TABLE " + table + " ADD COLUMN " + column +
                (type == ColumnType::Integer ? " INTEGER" : " TEXT"));
}

void addColumnToEachMissingIt(SqlExecutor& ex, const std::vector<std::string>& tables, const std::string& column,
                              ColumnType type) {
  platform::sqlite::requireIdentifier(column);
  // All names are checked before the first ALTER, so a bad one throws with no table changed.
  for (const auto& table : tables) platform::sqlite::requireIdentifier(table);
  // One query for every table instead of a table_info read each: this runs on
  // every start, before the first screen's rows can be read.
  std::set<std::string> having;
  // The column name can be bound here because it is compared as a value; in the ALTER below it is
  // part of the text.
  for (const auto& row : ex.rawQuery("SELECT m.name AS name FROM sqlite_master AS m WHERE m.type = 'table' AND "
                                     "EXISTS (SELECT 1 FROM pragma_table_info(m.name) AS c WHERE c.name = ?)",
                                     {column}))
    having.insert(row.value("name", ""));
  // A table that does not exist also counts as lacking the column, and its ALTER fails, so the
  // tables must be created first. The set is not updated in the loop: a table listed twice would
  // be altered twice, and SQLite refuses the second.
  for (const auto& table : tables)
    if (!having.count(table))
      ex.rawExecute("ALTER TABLE " + table + " ADD COLUMN " + column +
                    (type == ColumnType::Integer ? " INTEGER" : " TEXT"));
}

// No numbered step runs for a new file, since the declarations are used whole, later columns
// included.
void onCreate(SqlExecutor& ex) {
  createStoreTables(ex);
  createAiCacheTables(ex);
  for (const OfflineReadCache* cache : offlineReadCaches()) createReadCacheTable(ex, *cache);
  createHealthScanHistoryTable(ex);
  createHealthScanHistoryIndexes(ex);
  for (const OfflineEntity* entity : offlineEntities()) createEntityTable(ex, *entity);
}

void onUpgrade(SqlExecutor& ex, int oldVersion, int newVersion, const std::function<void(int step)>& afterStep) {
  // Step N brings a file at version N to version N + 1: the store's own
  // tables of that version, then each entity's table or columns it added.
  constexpr int kLastStep = 9;
  // A file at version 7 runs steps 7, 8 and 9; one at 10 runs none, and 0 starts at step 1. A
  // further version needs kLastStep raised, or its step is not reached.
  for (int step = std::max(oldVersion, 1); step <= kLastStep; ++step) {
    if (step == 3) createAiCacheTables(ex);
    for (const OfflineReadCache* cache : offlineReadCaches())
      if (inSteps(cache->createdInSteps, step)) createReadCacheTable(ex, *cache);
    if (step == 4) {
      createHealthScanHistoryTable(ex);
      createHealthScanHistoryIndexes(ex);
    }
    for (const OfflineEntity* entity : offlineEntities()) {
      // Creation comes before the column additions so that a table new in this step exists when
      // they look at it; columns it was created with are then skipped.
      if (inSteps(entity->createdInSteps, step)) createEntityTable(ex, *entity);
      for (const auto& column : entity->columns)
        if (inSteps(column.addedInSteps, step)) addDeclaredColumn(ex, entity->table, column);
    }
    // Calling an empty std::function throws, and the default argument is empty.
    if (afterStep) afterStep(step);
  }
}

}  // namespace hub::offline::local_schema
