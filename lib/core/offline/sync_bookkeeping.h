#pragma once
// SyncBookkeeping: the rows of sync_logs (one per recorded failure) and
// sync_metadata (one mark per entity type: when its pull last completed).
// The retry state of failed rows is sync_row_backoff.h's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

class SyncBookkeeping {
 public:
  SyncBookkeeping() = default;
  explicit SyncBookkeeping(std::shared_ptr<platform::sqlite::Database> db) : db_(std::move(db)) {}

  // Inserts one "error" row; retryCount goes into retry_count.
  engine::Task<void> logSyncError(std::string entityType, std::string entityId, std::string action, std::string message,
                                  int retryCount = 0);
  // A failure of a refresh that runs every pass: logged only when no failure
  // of `entityType` was logged since its last success (its mark), so a
  // refresh that keeps failing leaves one row, not one per pass.
  engine::Task<void> logFailureOnce(std::string entityType, std::string entityId, std::string action,
                                    std::string message);
  // The signed-in account's newest rows of sync_logs, all columns, newest
  // first. Throws LocalDatabaseUnavailable without a database.
  engine::Task<platform::sqlite::Rows> recentLogs(int limit);
  // Keeps sync_logs bounded: rows older than kSyncLogMaxAgeMillis go, and of
  // the rest only each account's kSyncLogMaxRows newest stay.
  engine::Task<void> pruneLogs();
  static constexpr std::int64_t kSyncLogMaxAgeMillis = 30LL * 24 * 3'600'000;
  static constexpr int kSyncLogMaxRows = 1000;
  // None without a database, without a row, or when the read fails.
  engine::Task<std::optional<std::int64_t>> lastSyncTimestamp(std::string key);
  // Failures are ignored.
  engine::Task<void> updateLastSyncTimestamp(std::string key, std::int64_t millis);

 private:
  std::shared_ptr<platform::sqlite::Database> db_;
};

}  // namespace hub::offline
