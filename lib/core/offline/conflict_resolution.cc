/*
 * Lists the rows whose sync state is 'conflict', loads one of them, and settles it by keeping the
 * device's version or by writing the server's. Table names are joined into the SQL text, so
 * loading and settling first check them against conflictTables(), and each query on rows is
 * narrowed through LocalOwner::restrict. serverVersionOf reads the stored server copy in the form
 * useServerVersion takes, and serverColumnsToWrite decides which parts of that copy reach the row.
 */
#include "core/offline/conflict_resolution.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"
#include "core/offline/synced_tables.h"
#include "engine/async/clock.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::offline {

using nlohmann::json;
using platform::sqlite::Row;
using platform::sqlite::Rows;

// Synced tables come first, then declared entities that have a conflict rule; the search keeps a
// table found in both from being listed twice.
std::vector<std::string> conflictTables() {
  std::vector<std::string> all = syncedEntityTables();
  for (const OfflineEntity* entity : offlineEntities())
    if (entity->conflictRule != ConflictRule::none && std::find(all.begin(), all.end(), entity->table) == all.end())
      all.push_back(entity->table);
  return all;
}

bool isConflictTable(const std::string& table) {
  const auto t = conflictTables();
  return std::find(t.begin(), t.end(), table) != t.end();
}

// Makes a label from a column name: "bird_count" becomes "Bird Count". The cast to unsigned char
// is needed because toupper is undefined for negative char values.
std::string formatConflictKey(const std::string& column) {
  std::string out;
  bool start = true;
  for (char c : column) {
    if (c == '_') {
      out += ' ';
      start = true;
      continue;
    }
    out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    start = false;
  }
  return out;
}

// Expects the raw column name, not the label formatConflictKey makes of it.
bool isHiddenConflictKey(const std::string& key) {
  static const std::set<std::string> hidden = {
      "id",         "sync_status", "local_version", "server_version", "conflict_data",
      "created_at", "updated_at",  "deleted_at"};
  return hidden.count(key) > 0;
}

// Text that is not a JSON object is kept unparsed under "raw": the stored string "[1,2]" gives
// {"raw":"[1,2]"}. Null, a value that is not a string and an empty string give nullopt.
std::optional<json> serverVersionOf(const json& conflictData) {
  if (!conflictData.is_string() || conflictData.get<std::string>().empty()) return std::nullopt;
  json parsed = platform::tryParseJson(conflictData.get<std::string>()).value_or(json());
  if (parsed.is_object()) return parsed;
  return json{{"raw", conflictData}};
}

json serverColumnsToWrite(const std::string& table, const json& serverVersion,
                          const std::vector<std::string>& tableColumns) {
  // The row's own keys and bookkeeping stay the device's: the server's copy
  // names its own id, and sync state is settled by this write alone.
  static const std::set<std::string> never = {"id",          "created_at",    "updated_at",
                                              "sync_status", "server_id",     "local_version",
                                              "deleted_at",  "conflict_data", "owner_user_id"};
  json out = json::object();
  const std::set<std::string> columns(tableColumns.begin(), tableColumns.end());
  const OfflineEntity* entity = findOfflineEntity(table);
  const ServerCopy copy = entity ? entity->conflicts.useServer : ServerCopy::columns;
  // Here the copy goes whole into payload_json and no other column is written; a copy that is not
  // an object writes nothing.
  if (copy == ServerCopy::payload) {
    if (columns.count("payload_json") && serverVersion.is_object()) out["payload_json"] = serverVersion.dump();
    return out;
  }
  if (serverVersion.is_object())
    for (const auto& [key, value] : serverVersion.items()) {
      // A key the table lacks must be dropped, since an UPDATE naming an unknown column fails as a
      // whole. With columns id, name and tags, {"id":9,"name":"A","tags":[1]} leaves {"name":"A"}.
      // server_version is not barred, so it is taken over where the table has it.
      if (never.count(key) || !columns.count(key)) continue;
      if (value.is_object() || value.is_array()) continue;  // SQLite holds no nested values
      out[key] = value;
    }
  // Nested values skipped by the loop are still kept inside the payload.
  if (copy == ServerCopy::columnsAndPayload && columns.count("payload_json"))
    out["payload_json"] = serverVersion.dump();
  return out;
}

namespace {

// Strings come back without the quotes dump() would add, and the number 7 gives "7".
std::string text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

}  // namespace

engine::Task<std::vector<ConflictRow>> listConflicts(std::shared_ptr<platform::sqlite::Database> db) {
  std::vector<ConflictRow> out;
  if (!db) co_return out;
  for (const auto& table : conflictTables()) {
    std::string where = "sync_status = 'conflict'";
    platform::sqlite::Args args;
    LocalOwner::restrict(where, args);
    auto read = db->query(table, {.where = where, .whereArgs = args});
    Rows rows;
    // A failed read skips this table only; conflicts in the others are still listed.
    try {
      rows = co_await read;
    } catch (...) {
      continue;  // a table this file does not have yet
    }
    for (const auto& r : rows) {
      std::string title;
      // The first of these columns with non-empty text gives the title; a row with none keeps an
      // empty one.
      for (const char* k : {"name", "title", "summary", "description"})
        if (r.contains(k) && r[k].is_string() && !r[k].get<std::string>().empty()) {
          title = r[k].get<std::string>();
          break;
        }
      out.push_back({table, text(r["id"]), title});
    }
  }
  co_return out;
}

// The row need not be in conflict: the id and owner alone select it. An unlisted table and a
// missing row both give nullopt. Unlike listConflicts, this needs an open database.
engine::Task<std::optional<json>> loadConflictRow(std::shared_ptr<platform::sqlite::Database> db, std::string table,
                                                  std::string id) {
  if (!isConflictTable(table)) co_return std::nullopt;
  std::string where = "id = ?";
  platform::sqlite::Args args = {id};
  LocalOwner::restrict(where, args);
  auto read = db->query(table, {.where = where, .whereArgs = args, .limit = 1});
  Rows rows = co_await read;
  if (rows.empty()) co_return std::nullopt;
  co_return rows[0];
}

namespace {

// The state in which the push sends a row's deletion (its declaration's).
const char* deletionStatus(const std::string& table) {
  // A table without a declaration uses the default of OfflineConflicts.
  const OfflineEntity* entity = findOfflineEntity(table);
  return entity ? entity->conflicts.keptDeletion : OfflineConflicts{}.keptDeletion;
}

// Only the signed-in account's row is settled; another account's row (or
// none) is "not found", as the page's load would have said.
void requireWritten(std::int64_t changes) {
  if (changes == 0) throw std::invalid_argument("Conflict data not found");
}

}  // namespace

engine::Task<void> keepLocalVersion(std::shared_ptr<platform::sqlite::Database> db, std::string table, std::string id) {
  if (!isConflictTable(table)) throw std::invalid_argument("Conflict data not found");
  // A row deleted here keeps its deletion, which the push then sends; read
  // and written in one statement, so the row's state at the write decides.
  std::string where = "id = ?";
  // The arguments follow the order of the question marks in the finished statement: the deletion
  // state inside CASE, the time, then the id. restrict must come after them, because its condition
  // is added at the end of the WHERE.
  platform::sqlite::Args args = {deletionStatus(table), engine::Clock::current().nowMillis(), id};
  LocalOwner::restrict(where, args);
  auto write = db->rawExecute("UPDATE " + table +
                                  " SET sync_status = CASE WHEN deleted_at IS NULL THEN 'modified' ELSE ? END,"
                                  " conflict_data = NULL, updated_at = ? WHERE " +
                                  where,
                              args);
  auto written = co_await write;
  // SQLite also counts matched rows whose values stay the same, so zero means that no row had this
  // id and owner.
  requireWritten(written.changes);
}

engine::Task<void> useServerVersion(std::shared_ptr<platform::sqlite::Database> db, std::string table, std::string id,
                                    std::optional<json> serverVersion) {
  if (!isConflictTable(table)) throw std::invalid_argument("Conflict data not found");
  // Without a server copy nothing is written and the row stays in conflict.
  if (!serverVersion) co_return;
  auto info = db->rawQuery("PRAGMA table_info(" + table + ")");
  Rows columns = co_await info;
  std::vector<std::string> names;
  for (const auto& c : columns)
    if (c["name"].is_string()) names.push_back(c["name"].get<std::string>());
  Row values = serverColumnsToWrite(table, *serverVersion, names);
  values["sync_status"] = "synced";
  values["conflict_data"] = nullptr;
  // The server still has the record: a deletion made here is given up.
  values["deleted_at"] = nullptr;
  values["updated_at"] = engine::Clock::current().nowMillis();
  std::string where = "id = ?";
  platform::sqlite::Args args = {id};
  LocalOwner::restrict(where, args);
  auto write = db->update(table, values, where, args);
  requireWritten(co_await write);
}

}  // namespace hub::offline
