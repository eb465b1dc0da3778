/*
 * Keeps the sync's own records in two tables: a log of failures and, per key, the time of the last
 * successful sync. Entries are stamped with the local owner, and the lookups are restricted the
 * same way, so accounts sharing a device do not mix. The two tables meet in the once-only logging,
 * which uses the last sync time to decide whether a failure was already noted. Without a database
 * the writers quietly do nothing, while reading the log throws.
 */
#include "core/offline/sync_bookkeeping.h"

#include "core/offline/local_database_unavailable.h"
#include "core/offline/local_owner.h"
#include "engine/async/clock.h"

namespace hub::offline {

using platform::sqlite::Rows;

engine::Task<void> SyncBookkeeping::logSyncError(std::string entityType, std::string entityId, std::string action,
                                                 std::string message, int retryCount) {
  auto db = db_;
  if (!db) co_return;
  platform::sqlite::Row row = {{"entity_type", entityType},
                               {"entity_id", entityId},
                               {"action", action},
                               {"status", "error"},
                               {"error_message", message},
                               {"retry_count", retryCount},
                               {"created_at", engine::Clock::current().nowMillis()}};
  // Must come before the insert, since the restricted reads find entries by their owner.
  LocalOwner::stamp(row);
  auto insert = db->insert("sync_logs", row);
  co_await insert;
}

// Logs a failure unless one of the same type and action was logged since the last successful sync.
// With a mark at 5000, an entry from 6000 suppresses the new one and an entry from 4000 does not.
// The entity id takes no part in the check, so a second record failing the same way adds no entry.
engine::Task<void> SyncBookkeeping::logFailureOnce(std::string entityType, std::string entityId, std::string action,
                                                   std::string message) {
  auto db = db_;
  if (!db) co_return;
  auto markRead = lastSyncTimestamp(entityType);
  // Without a mark the search starts at 0, so an entry of whatever age suppresses the new one.
  const std::int64_t since = (co_await markRead).value_or(0);
  std::string where = "entity_type = ? AND action = ? AND created_at >= ?";
  platform::sqlite::Args args = {entityType, action, since};
  LocalOwner::restrict(where, args);
  auto read = db->query("sync_logs", {.columns = {"id"}, .where = where, .whereArgs = args, .limit = 1});
  if (!(co_await read).empty()) co_return;
  auto log = logSyncError(std::move(entityType), std::move(entityId), std::move(action), std::move(message));
  co_await log;
}

engine::Task<Rows> SyncBookkeeping::recentLogs(int limit) {
  auto db = db_;
  // Throws so that a caller cannot mistake a missing database for an empty log.
  if (!db) throw LocalDatabaseUnavailable();
  // Another account's failures name its rows: they are not this one's to see.
  std::string where;
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  auto read = db->query("sync_logs", {.where = where, .whereArgs = args, .orderBy = "created_at DESC", .limit = limit});
  co_return co_await read;
}

// Deletes entries past the maximum age and, per owner, those beyond the row limit. Numbering
// starts at 1 for the newest entry, so a number above the limit marks the surplus; the id settles
// the order of entries with equal times. The numbering sits in a nested select because SQL does
// not allow a window function in WHERE.
engine::Task<void> SyncBookkeeping::pruneLogs() {
  auto db = db_;
  if (!db) co_return;
  const std::int64_t cutoff = engine::Clock::current().nowMillis() - kSyncLogMaxAgeMillis;
  // The retry state of failed rows lives apart: pruning the log forgets no row's backoff.
  // The count is each account's own: one account's run of failures never
  // pushes another's history out.
  auto prune = db->rawExecute(
      "DELETE FROM sync_logs WHERE created_at < ? OR id IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER "
      "(PARTITION BY owner_user_id ORDER BY created_at DESC, id DESC) AS newer FROM sync_logs) WHERE newer > ?)",
      {cutoff, kSyncLogMaxRows});
  co_await prune;
}

// Returns nothing when there is no database, no mark, a mark that is not an integer, or a failed
// read. A caller cannot tell these apart and has to treat each as never synced.
engine::Task<std::optional<std::int64_t>> SyncBookkeeping::lastSyncTimestamp(std::string key) {
  auto db = db_;
  if (!db) co_return std::nullopt;
  try {
    std::string where = "entity_type = ?";
    platform::sqlite::Args args = {key};
    LocalOwner::restrict(where, args);
    auto read = db->query("sync_metadata", {.where = where, .whereArgs = args, .limit = 1});
    Rows rows = co_await read;
    if (rows.empty() || !rows[0]["last_sync_at"].is_number_integer()) co_return std::nullopt;
    co_return rows[0]["last_sync_at"].get<std::int64_t>();
  } catch (...) {
    co_return std::nullopt;
  }
}

engine::Task<void> SyncBookkeeping::updateLastSyncTimestamp(std::string key, std::int64_t millis) {
  auto db = db_;
  if (!db) co_return;
  const std::int64_t now = engine::Clock::current().nowMillis();
  // Marks are each account's own: a new account pulls from scratch. The
  // owner is taken now and the mark is found and written in one step, so an
  // account change meanwhile cannot move it into the next account's marks.
  std::string where = "entity_type = ?";
  platform::sqlite::Args args = {key};
  LocalOwner::restrict(where, args);
  platform::sqlite::Row fresh = {{"entity_type", key},
                                 {"last_sync_at", millis},
                                 {"last_sync_status", "success"},
                                 {"created_at", now},
                                 {"updated_at", now}};
  LocalOwner::stamp(fresh);
  auto work = [where = std::move(where), args = std::move(args), fresh = std::move(fresh), millis,
               now](platform::sqlite::SqlExecutor& ex) {
    // Tries the update first and inserts only when no row matched, so an existing mark keeps its
    // created_at and repeated calls add no second row.
    const auto changed = ex.update(
        "sync_metadata", {{"last_sync_at", millis}, {"last_sync_status", "success"}, {"updated_at", now}}, where, args);
    if (changed == 0) ex.insert("sync_metadata", fresh);
  };
  auto writing = db->transaction(std::move(work));
  // A failure while awaiting the write is dropped and does not fail the caller;
  // lastSyncTimestamp() then goes on returning the earlier mark.
  try {
    co_await writing;
  } catch (...) {
  }
}

}  // namespace hub::offline
