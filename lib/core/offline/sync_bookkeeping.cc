#include "core/offline/sync_bookkeeping.h"

#include <algorithm>

#include "core/offline/local_owner.h"
#include "engine/async/clock.h"

namespace hub::offline {

using platform::sqlite::Rows;

std::int64_t retryDelayMillis(int retryCount, std::chrono::milliseconds base) {
  constexpr std::int64_t kMax = 3'600'000;
  std::int64_t delay = base.count();
  for (int i = 0; i < std::min(retryCount, 20) && delay < kMax; ++i) delay *= 2;
  return std::min(delay, kMax);
}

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
  LocalOwner::stamp(row);
  auto insert = db->insert("sync_logs", row);
  co_await insert;
}

engine::Task<std::map<std::string, RowFailure>> SyncBookkeeping::lastFailures(std::string entityType) {
  std::map<std::string, RowFailure> out;
  auto db = db_;
  if (!db) co_return out;
  // SQLite takes the bare columns of a MAX() aggregate from the row that holds the maximum.
  auto read = db->rawQuery(
      "SELECT entity_id, MAX(created_at) AS at, retry_count FROM sync_logs "
      "WHERE entity_type = ? AND action IN ('sync', 'delete') GROUP BY entity_id",
      {entityType});
  Rows rows = co_await read;
  for (const auto& r : rows) {
    if (!r["entity_id"].is_string()) continue;
    RowFailure f;
    if (r["at"].is_number_integer()) f.at = r["at"].get<std::int64_t>();
    if (r["retry_count"].is_number_integer()) f.retryCount = r["retry_count"].get<int>();
    out[r["entity_id"].get<std::string>()] = f;
  }
  co_return out;
}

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
    const auto changed = ex.update(
        "sync_metadata", {{"last_sync_at", millis}, {"last_sync_status", "success"}, {"updated_at", now}}, where, args);
    if (changed == 0) ex.insert("sync_metadata", fresh);
  };
  auto writing = db->transaction(std::move(work));
  try {
    co_await writing;
  } catch (...) {
  }
}

}  // namespace hub::offline
