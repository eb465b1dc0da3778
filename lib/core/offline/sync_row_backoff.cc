/*
 * Keeps the retry entries of failed uploads and turns a refusal count into a wait. recordFailure
 * stores the count its caller worked out, stamped with the current time; entries hands both back,
 * and comparing them with the delay is left to the reader. prune drops entries whose row no longer
 * waits for upload. Without a database, reads give an empty map and writes do nothing.
 */
#include "core/offline/sync_row_backoff.h"

#include <algorithm>
#include <vector>

#include "core/offline/offline_entities.h"
#include "engine/async/clock.h"

namespace hub::offline {

std::int64_t refusalRetryDelayMillis(int refusals, std::chrono::milliseconds step) {
  // Indexed by the count: with a step of 300,000 ms, 2 refusals give 300,000, 3 give 3,600,000,
  // and 4 or more stay at 21,600,000.
  static constexpr std::int64_t kFactors[] = {0, 0, 1, 12, 72};
  const int at = std::clamp(refusals, 0, static_cast<int>(std::size(kFactors)) - 1);
  return kFactors[at] * step.count();
}

void SyncRowBackoff::createTable(platform::sqlite::SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS sync_row_backoff (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, "
      "refusals INTEGER NOT NULL DEFAULT 0, last_failed_at INTEGER NOT NULL, "
      "PRIMARY KEY (entity_type, entity_id))");
}

engine::Task<std::map<std::string, RowBackoff>> SyncRowBackoff::entries(std::string entityType) {
  std::map<std::string, RowBackoff> out;
  auto db = db_;
  if (!db) co_return out;
  auto read = db->query(kTable, {.where = "entity_type = ?", .whereArgs = {entityType}});
  auto rows = co_await read;
  for (const auto& r : rows) {
    if (!r["entity_id"].is_string()) continue;
    // A column that is not an integer leaves its default of 0, so the row still gets an entry.
    RowBackoff b;
    if (r["last_failed_at"].is_number_integer()) b.lastFailedAt = r["last_failed_at"].get<std::int64_t>();
    if (r["refusals"].is_number_integer()) b.refusals = r["refusals"].get<int>();
    out[r["entity_id"].get<std::string>()] = b;
  }
  co_return out;
}

engine::Task<void> SyncRowBackoff::recordFailure(std::string entityType, std::string entityId, int refusals) {
  auto db = db_;
  if (!db) co_return;
  // The count replaces the stored one rather than adding to it, so passing 0 ends a run of
  // refusals.
  auto write = db->rawExecute(
      "INSERT INTO sync_row_backoff (entity_type, entity_id, refusals, last_failed_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (entity_type, entity_id) DO UPDATE SET refusals = excluded.refusals, "
      "last_failed_at = excluded.last_failed_at",
      {entityType, entityId, refusals, engine::Clock::current().nowMillis()});
  co_await write;
}

engine::Task<void> SyncRowBackoff::prune() {
  // Past this copy the coroutine reads no member, so the object may go while the transaction runs.
  auto db = db_;
  if (!db) co_return;
  // Every entity's rows may hold an entry, whatever their push.
  std::vector<std::string> tables;
  for (const OfflineEntity* entity : offlineEntities()) tables.push_back(entity->table);
  auto work = [tables = std::move(tables)](platform::sqlite::SqlExecutor& ex) {
    std::string known;
    for (const auto& table : tables) {
      // A table name cannot be a bound parameter, so it is spliced in from the registry.
      ex.rawExecute(
          "DELETE FROM sync_row_backoff WHERE entity_type = ? AND entity_id NOT IN "
          "(SELECT id FROM " +
              table + " WHERE sync_status <> 'synced')",
          {table});
      known += (known.empty() ? "'" : ", '") + table + "'";
    }
    // Entries of tables outside the registry are matched by no delete above.
    ex.rawExecute("DELETE FROM sync_row_backoff WHERE entity_type NOT IN (" + known + ")");
  };
  auto pruning = db->transaction(std::move(work));
  co_await pruning;
}

}  // namespace hub::offline
